#pragma once
// Knows every music and sound controller of the game and applies the two mute switches to them.
#include <vector>

#include "engine/core/Component.h"
#include "game/data/IAudioSettingsTarget.h"
#include "game/audio/MusicSourceController.h"
#include "game/audio/SoundSourceController.h"

namespace salto {

class AudioManager : public Component, public IAudioSettingsTarget {
public:
    void Reflect(Reflector& r) override;

    void SetMusicMuteState(bool mute) override;
    void SetSoundMuteState(bool mute) override;
    MusicSourceController* GetMusicSourceController(int controllerIndex) const;
    SoundSourceController* GetSoundSourceController(int controllerIndex) const;

    std::size_t musicControllerCount() const { return _musicSourceControllers.size(); }
    std::size_t soundControllerCount() const { return _soundSourceControllers.size(); }

private:
    std::vector<MusicSourceController*> _musicSourceControllers;
    std::vector<SoundSourceController*> _soundSourceControllers;
};

}  // namespace salto
