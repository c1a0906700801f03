#pragma once
// What the settings need from the audio manager: somewhere to apply the two mute switches.

namespace salto {

class IAudioSettingsTarget {
public:
    virtual ~IAudioSettingsTarget() = default;
    virtual void SetSoundMuteState(bool isMute) = 0;
    virtual void SetMusicMuteState(bool isMute) = 0;
};

}  // namespace salto
