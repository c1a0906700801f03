/*
 * Passes the two mute switches on to lists of controllers filled through Reflect, and hands out
 * single controllers by index. The loops skip null entries.
 */
#include "game/audio/AudioManager.h"

#include "engine/assets/ComponentRegistry.h"

namespace salto {

SALTO_REGISTER_COMPONENT(AudioManager);

void AudioManager::Reflect(Reflector& r) {
    r.Field("_musicSourceControllers", _musicSourceControllers);
    r.Field("_soundSourceControllers", _soundSourceControllers);
}

void AudioManager::SetMusicMuteState(bool mute) {
    // Goes through the controller, which also remembers the state so that a running fade respects
    // it.
    for (auto* m : _musicSourceControllers)
        if (m) m->SetMuteState(mute);
}

void AudioManager::SetSoundMuteState(bool mute) {
    for (auto* s : _soundSourceControllers)
        if (s && s->targetAudioSource()) s->targetAudioSource()->SetMute(mute);
}

MusicSourceController* AudioManager::GetMusicSourceController(int i) const {
    // Tested while still signed: cast first, -1 would become a huge index.
    if (i < 0 || i >= static_cast<int>(_musicSourceControllers.size())) return nullptr;
    return _musicSourceControllers[static_cast<std::size_t>(i)];
}

SoundSourceController* AudioManager::GetSoundSourceController(int i) const {
    if (i < 0 || i >= static_cast<int>(_soundSourceControllers.size())) return nullptr;
    return _soundSourceControllers[static_cast<std::size_t>(i)];
}

}  // namespace salto
