#pragma once
// Plays short effects from its own list on one audio source, one at a time: a new effect cuts off
// the one still playing.
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/audio/Sound.h"

namespace salto {

class SoundSourceController : public Component {
public:
    void Reflect(Reflector& r) override;

    void PlayAudioClip(int clipIndex);
    void SetMuteState(bool newState);

    AudioSource* targetAudioSource() const { return _targetAudioSource; }
    const std::vector<Sound>& sounds() const { return _sounds; }

private:
    AudioSource* _targetAudioSource = nullptr;
    std::vector<Sound> _sounds;
};

}  // namespace salto
