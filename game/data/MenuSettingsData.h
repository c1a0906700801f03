/*
 * Holds the menu's fade speed and its background music with volume, filled through Reflect and
 * read-only to other code; speed and volume start at 1 until content sets them.
 */
#pragma once
#include "engine/assets/Reflect.h"
#include "engine/audio/AudioClip.h"

namespace salto {

class MenuSettingsData {
public:
    void Reflect(Reflector& r);

    // Speed of the interface manager's full-screen fade.
    float obstructionPanelFadeSpeed() const { return _obstructionPanelFadeSpeed; }
    const AssetRef<AudioClip>& backgroundMusic() const { return _backgroundMusic; }
    float backgroundMusicVolume() const { return _backgroundMusicVolume; }

private:
    float _obstructionPanelFadeSpeed = 1.0f;
    AssetRef<AudioClip> _backgroundMusic;
    float _backgroundMusicVolume = 1.0f;
};

}  // namespace salto
