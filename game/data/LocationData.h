#pragma once
// One location scene and its day and night styling.
#include "engine/assets/Reflect.h"
#include "engine/math/Math.h"
#include "game/data/ContentPath.h"

namespace salto {

class LocationData {
public:
    void Reflect(Reflector& r);

    int sceneIndex() const { return _sceneIndex; }
    const ContentPath& backgroundMusic() const { return _backgroundMusic; }
    float backgroundMusicVolume() const { return _backgroundMusicVolume; }
    const ContentPath& IconDay() const { return _iconDay; }
    const ContentPath& IconNight() const { return _iconNight; }

    const Color& fogColorDay() const { return _fogColorDay; }
    const Color& lightColorDay() const { return _lightColorDay; }
    float lightIntensiveDay() const { return _lightIntensiveDay; }
    const Color& mountainsColorDay() const { return _mountainsColorDay; }
    const ContentPath& mountainsSpriteDay() const { return _mountainsSpriteDay; }
    const Color& cloudsColorDay() const { return _cloudsColorDay; }
    const ContentPath& skySpriteDay() const { return _skySpriteDay; }
    const Color& jumpResultNotificationScoreBackgroundDay() const { return _jumpResultNotificationScoreBackgroundDay; }
    const Color& grassColorDay() const { return _grassColorDay; }

    const Color& fogColorNight() const { return _fogColorNight; }
    const Color& lightColorNight() const { return _lightColorNight; }
    float lightIntensiveNight() const { return _lightIntensiveNight; }
    const Color& mountainsColorNight() const { return _mountainsColorNight; }
    const ContentPath& mountainsSpriteNight() const { return _mountainsSpriteNight; }
    const Color& cloudsColorNight() const { return _cloudsColorNight; }
    const ContentPath& skySpriteNight() const { return _skySpriteNight; }
    const Color& jumpResultNotificationScoreBackgroundNight() const {
        return _jumpResultNotificationScoreBackgroundNight;
    }
    const Color& grassColorNight() const { return _grassColorNight; }

private:
    static constexpr Color BLACK{0.0f, 0.0f, 0.0f, 1.0f};

    int _sceneIndex = 0;
    ContentPath _backgroundMusic;
    float _backgroundMusicVolume = 1.0f;
    ContentPath _iconDay;
    ContentPath _iconNight;

    Color _fogColorDay = BLACK;
    Color _lightColorDay = BLACK;
    float _lightIntensiveDay = 1.15f;
    Color _mountainsColorDay = BLACK;
    ContentPath _mountainsSpriteDay;
    Color _cloudsColorDay = BLACK;
    ContentPath _skySpriteDay;
    Color _jumpResultNotificationScoreBackgroundDay = BLACK;
    Color _grassColorDay = BLACK;

    Color _fogColorNight = BLACK;
    Color _lightColorNight = BLACK;
    float _lightIntensiveNight = 1.15f;
    Color _mountainsColorNight = BLACK;
    ContentPath _mountainsSpriteNight;
    Color _cloudsColorNight = BLACK;
    ContentPath _skySpriteNight;
    Color _jumpResultNotificationScoreBackgroundNight = BLACK;
    Color _grassColorNight = BLACK;
};

}  // namespace salto
