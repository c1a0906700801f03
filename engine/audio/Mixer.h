#pragma once
// Mixes every playing voice into interleaved float stereo. One voice per audio source.
// Nothing clicks: a sound cut off while it plays (a new clip, Stop, Play again) fades out over
// CUT_FADE_FRAMES beside whatever starts, and a soft limiter at the end keeps the sum of any
// number of voices below full scale (transparent up to LIMITER_CEILING, riding the gain down at
// once above it and back up over 150 ms, a soft knee as the backstop).
//
// The main thread changes voices; Fill may run on the device's audio thread. One mutex guards the
// voices: each change holds it for a few assignments, Fill for one buffer's mix. Clips are held by
// shared pointer and only ever released on the calling (main) thread, never inside Fill.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace salto {

class AudioClip;

class Mixer {
public:
    using VoiceId = std::uint32_t;  // 0 is "no voice"
    static constexpr int CHANNELS = 2;
    static constexpr int CUT_FADE_FRAMES = 240;        // 5 ms
    static constexpr float LIMITER_CEILING = 0.8913f;  // -1 dBFS

    struct VoiceInfo {
        VoiceId id = 0;
        const AudioClip* clip = nullptr;
        std::string clipName;
        float volume = 1;
        bool mute = false;
        bool loop = false;
        double time = 0;  // seconds into the clip
        float gain = 0;   // what reaches the output: 0 when muted, else volume x listener volume
    };

    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    VoiceId CreateVoice();
    void DestroyVoice(VoiceId id);

    // A new clip stops the voice.
    void SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip);
    void SetVolume(VoiceId id, float volume);  // clamped to 0..1
    void SetMute(VoiceId id, bool mute);       // a muted voice keeps advancing, silently
    void SetLoop(VoiceId id, bool loop);
    void Play(VoiceId id);                     // from the start; nothing without a clip
    // Whether Play renders a deferred clip (see AudioClip) before it starts: on by default, so
    // Fill on the device's thread never renders. The headless system turns it off while nobody
    // listens (Skip needs only the length); turning it on renders the clips already playing.
    void SetRenderOnPlay(bool render);
    void Stop(VoiceId id);                     // and back to the start
    bool IsPlaying(VoiceId id) const;
    double Time(VoiceId id) const;

    // Adds nothing to `out`: writes frames x 2 samples, limited to [-1, 1]. Allocation-free.
    void Fill(float* out, int frames);
    // Advances every voice exactly as Fill would (positions, loops, ends, gain glides), without
    // computing a sample: for when nobody listens.
    void Skip(int frames);

    // Every playing voice, in creation order (tests and tools).
    std::vector<VoiceInfo> PlayingVoices() const;
    int playingCount() const;

private:
    struct Voice {
        bool used = false;
        std::shared_ptr<const AudioClip> clip;
        float volume = 1;
        bool mute = false;
        bool loop = false;
        bool playing = false;
        std::size_t position = 0;  // next frame of the clip
        float lastGain = 0;        // gain at the end of the previous buffer, ramped from
        bool heard = false;        // has reached the output since it last started
        // The sound that was cut off, fading out. Its clip is released by the main thread only.
        std::shared_ptr<const AudioClip> fadeClip;
        std::size_t fadePosition = 0;
        float fadeGain = 0;
        int fadeFramesLeft = 0;
        bool fadeLoop = false;
    };
    Voice* Get(VoiceId id);
    const Voice* Get(VoiceId id) const;
    static float Gain(const Voice& v, float listener);
    template <bool Write>
    static void MixVoice(Voice& v, float* out, int frames, float listener);
    template <bool Write>
    static void MixFade(Voice& v, float* out, int frames);
    // Starts fading out what the voice plays now; returns the clip the fade held before, for the
    // caller to release after the lock is dropped.
    static std::shared_ptr<const AudioClip> CutOff(Voice& v);
    void Limit(float* out, int frames);

    bool _renderOnPlay = true;
    mutable std::mutex _mutex;
    std::vector<Voice> _voices;  // VoiceId = index + 1
    std::vector<std::uint32_t> _free;
    float _limiterGain = 1;  // the limiter's gain at the end of the last buffer
};

}  // namespace salto
