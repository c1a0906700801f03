#pragma once
#include "engine/assets/Reflect.h"
#include "game/data/ContentPath.h"

namespace salto {

class MenuSettingsData {
public:
    void Reflect(Reflector& r);

    // Speed of the interface manager's full-screen fade.
    float obstructionPanelFadeSpeed() const { return _obstructionPanelFadeSpeed; }
    const ContentPath& backgroundMusic() const { return _backgroundMusic; }
    float backgroundMusicVolume() const { return _backgroundMusicVolume; }

private:
    float _obstructionPanelFadeSpeed = 1.0f;
    ContentPath _backgroundMusic;
    float _backgroundMusicVolume = 1.0f;
};

}  // namespace salto
