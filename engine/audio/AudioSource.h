#pragma once
// Plays one clip at a time through the runtime's AudioSystem mixer.
// Serialized fields: "clip" (content path), "volume" (0..1, default 1), "mute", "loop",
// "playOnAwake" (default false: most sources wait for code to play them).
// Disabling the source stops it; enabling it plays again when playOnAwake is set. Without an
// AudioSystem in the runtime the source keeps its settings but never plays.
#include <memory>

#include "engine/assets/Reflect.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"

namespace salto {

class AudioSource : public Component {
public:
    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    const AssetRef<AudioClip>& clip() const { return _clip; }
    void SetClip(AssetRef<AudioClip> clip);  // stops the source
    float volume() const { return _volume; }
    void SetVolume(float volume);  // clamped to 0..1
    bool mute() const { return _mute; }
    void SetMute(bool mute);
    bool loop() const { return _loop; }
    void SetLoop(bool loop);
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool v) { _playOnAwake = v; }

    // From the start, cutting off what was playing. Ignored while inactive or without a clip.
    void Play();
    void Stop();
    bool isPlaying() const;
    float time() const;  // seconds into the clip

private:
    Mixer* mixer() const;
    void PushSettings();

    AssetRef<AudioClip> _clip;
    float _volume = 1;
    bool _mute = false;
    bool _loop = false;
    bool _playOnAwake = false;
    Mixer::VoiceId _voice = 0;
    Mixer* _mixer = nullptr;
};

}  // namespace salto
