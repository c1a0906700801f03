/*
 * Keeps a source's settings in its own fields and mirrors them to one mixer voice. Awake creates
 * the voice, and from then on the setters forward each change. Before Awake, after OnDestroy or
 * without an AudioSystem, mixer() returns null and the setters only store. Playback state lives in
 * the mixer, so isPlaying and time ask it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace salto {

SALTO_REGISTER_COMPONENT(AudioSource);

void AudioSource::Reflect(Reflector& r) {
    r.Field("clip", _clip);
    r.Field("volume", _volume);
    r.Field("mute", _mute);
    r.Field("loop", _loop);
    r.Field("playOnAwake", _playOnAwake);
}

void AudioSource::Awake() {
    // Reflect fills the field directly, bypassing SetVolume, so a loaded value gets the same clamp
    // here.
    _volume = std::isnan(_volume) ? 0.0f : std::clamp(_volume, 0.0f, 1.0f);
    if (auto* sys = runtime().GetSystem<AudioSystem>()) {
        _mixer = &sys->mixer();
        _voice = _mixer->CreateVoice();
        // Hands over whatever was loaded or set before the voice existed.
        PushSettings();
    }
}

void AudioSource::OnEnable() {
    if (_playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    if (_mixer) _mixer->DestroyVoice(_voice);
    // Clearing both fields keeps later calls from reaching the destroyed voice.
    _mixer = nullptr;
    _voice = 0;
}

// Voice id 0 stands for no voice.
Mixer* AudioSource::mixer() const { return _voice ? _mixer : nullptr; }

void AudioSource::PushSettings() {
    Mixer* m = mixer();
    if (!m) return;
    m->SetClip(_voice, _clip);
    m->SetVolume(_voice, _volume);
    m->SetMute(_voice, _mute);
    m->SetLoop(_voice, _loop);
}

void AudioSource::SetClip(AssetRef<AudioClip> clip) {
    _clip = std::move(clip);
    if (Mixer* m = mixer()) m->SetClip(_voice, _clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (Mixer* m = mixer()) m->SetVolume(_voice, _volume);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (Mixer* m = mixer()) m->SetMute(_voice, mute);
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (Mixer* m = mixer()) m->SetLoop(_voice, loop);
}

void AudioSource::Play() {
    Mixer* m = mixer();
    // OnDisable only stops what already plays, so starting while inactive has to be refused here.
    if (!m || !isActiveAndEnabled()) return;
    m->Play(_voice);
}

void AudioSource::Stop() {
    if (Mixer* m = mixer()) m->Stop(_voice);
}

bool AudioSource::isPlaying() const {
    Mixer* m = mixer();
    return m && m->IsPlaying(_voice);
}

float AudioSource::time() const {
    Mixer* m = mixer();
    return m ? static_cast<float>(m->Time(_voice)) : 0.0f;
}

}  // namespace salto
