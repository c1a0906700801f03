/*
 * Keeps the values that style a location, filled through Reflect and read through const accessors.
 * Apart from the scene index and the music, each value exists as a Day and a Night member of the
 * same type. The class doesn't know the current time of day: the caller picks the accessor of the
 * matching set. Accessors for colours and assets return references into the object, so they hold
 * only while it lives.
 */
#pragma once
// One location scene and its day and night styling.
#include "engine/assets/Reflect.h"
#include "engine/math/Math.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Sprite.h"

namespace salto {

class LocationData {
public:
    void Reflect(Reflector& r);

    int sceneIndex() const { return _sceneIndex; }
    const AssetRef<AudioClip>& backgroundMusic() const { return _backgroundMusic; }
    float backgroundMusicVolume() const { return _backgroundMusicVolume; }
    const AssetRef<Sprite>& IconDay() const { return _iconDay; }
    const AssetRef<Sprite>& IconNight() const { return _iconNight; }

    const Color& fogColorDay() const { return _fogColorDay; }
    const Color& lightColorDay() const { return _lightColorDay; }
    float lightIntensiveDay() const { return _lightIntensiveDay; }
    const Color& mountainsColorDay() const { return _mountainsColorDay; }
    const AssetRef<Sprite>& mountainsSpriteDay() const { return _mountainsSpriteDay; }
    const Color& cloudsColorDay() const { return _cloudsColorDay; }
    const AssetRef<Sprite>& skySpriteDay() const { return _skySpriteDay; }
    const Color& jumpResultNotificationScoreBackgroundDay() const { return _jumpResultNotificationScoreBackgroundDay; }
    const Color& grassColorDay() const { return _grassColorDay; }

    const Color& fogColorNight() const { return _fogColorNight; }
    const Color& lightColorNight() const { return _lightColorNight; }
    float lightIntensiveNight() const { return _lightIntensiveNight; }
    const Color& mountainsColorNight() const { return _mountainsColorNight; }
    const AssetRef<Sprite>& mountainsSpriteNight() const { return _mountainsSpriteNight; }
    const Color& cloudsColorNight() const { return _cloudsColorNight; }
    const AssetRef<Sprite>& skySpriteNight() const { return _skySpriteNight; }
    const Color& jumpResultNotificationScoreBackgroundNight() const {
        return _jumpResultNotificationScoreBackgroundNight;
    }
    const Color& grassColorNight() const { return _grassColorNight; }

private:
    // Opaque black, the starting value of all the colours below; alpha is 1, so an unset colour
    // shows as black rather than transparent.
    static constexpr Color BLACK{0.0f, 0.0f, 0.0f, 1.0f};

    // Starts at 0, the index of the game scene. A location needs an index after it, which
    // GameDatabaseData::CheckSceneIndices verifies at start-up.
    int _sceneIndex = 0;
    AssetRef<AudioClip> _backgroundMusic;
    float _backgroundMusicVolume = 1.0f;
    AssetRef<Sprite> _iconDay;
    AssetRef<Sprite> _iconNight;

    Color _fogColorDay = BLACK;
    Color _lightColorDay = BLACK;
    // Day and night start from the same intensity, so they differ only once the content gives them
    // different values.
    float _lightIntensiveDay = 1.15f;
    Color _mountainsColorDay = BLACK;
    AssetRef<Sprite> _mountainsSpriteDay;
    Color _cloudsColorDay = BLACK;
    AssetRef<Sprite> _skySpriteDay;
    Color _jumpResultNotificationScoreBackgroundDay = BLACK;
    Color _grassColorDay = BLACK;

    Color _fogColorNight = BLACK;
    Color _lightColorNight = BLACK;
    float _lightIntensiveNight = 1.15f;
    Color _mountainsColorNight = BLACK;
    AssetRef<Sprite> _mountainsSpriteNight;
    Color _cloudsColorNight = BLACK;
    AssetRef<Sprite> _skySpriteNight;
    Color _jumpResultNotificationScoreBackgroundNight = BLACK;
    Color _grassColorNight = BLACK;
};

}  // namespace salto
