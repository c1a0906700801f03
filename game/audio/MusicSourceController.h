#pragma once
// Plays one music clip on one audio source, fading in and out at a fixed speed in scaled frame time.
// At most one fade runs at a time; mute persists through fades.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace salto {

class MusicSourceController : public Component {
public:
    void Reflect(Reflector& r) override;

    void ChangeAudioClip(AssetRef<AudioClip> newAudioClip, float volume);
    void StartMusic();
    void StopMusic();
    void SetMuteState(bool newState);

    float currentVolume() const { return _currentVolume; }
    float maxVolume() const { return _maxVolume; }
    bool isMute() const { return _isMute; }
    AudioSource* targetAudioSource() const { return _targetAudioSource; }

private:
    Routine AddVolume();
    Routine Mute();
    void CancelFade();

    AudioSource* _targetAudioSource = nullptr;
    float _maxVolume = 1.0f;
    float _volumeTransitionSpeed = 1.0f;
    float _currentVolume = 0.0f;
    bool _isMute = false;
    RoutineId _fade = 0;
};

}  // namespace salto
