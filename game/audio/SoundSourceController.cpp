#include "game/audio/SoundSourceController.h"

#include "engine/assets/ComponentRegistry.h"

namespace salto {

SALTO_REGISTER_COMPONENT(SoundSourceController);

void SoundSourceController::Reflect(Reflector& r) {
    r.Required("_targetAudioSource", _targetAudioSource);
    r.Field("_sounds", _sounds);
}

void SoundSourceController::PlayAudioClip(int clipIndex) {
    // Callers pass fixed slots of their authored lists; an index outside the list is a content
    // mistake and plays nothing rather than reading past the end.
    if (!_targetAudioSource || clipIndex < 0 || clipIndex >= static_cast<int>(_sounds.size())) return;
    const Sound& s = _sounds[static_cast<std::size_t>(clipIndex)];
    _targetAudioSource->Stop();
    _targetAudioSource->SetVolume(s.Volume);
    _targetAudioSource->SetClip(s.Clip);
    _targetAudioSource->Play();
}

void SoundSourceController::SetMuteState(bool newState) {
    if (_targetAudioSource) _targetAudioSource->SetMute(newState);
}

}  // namespace salto
