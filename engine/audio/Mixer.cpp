#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"

namespace salto {

namespace {
// Gain changes (volume, mute, listener) glide over 5 ms, so per-frame fades do not click. The
// glide is per sample, so the result does not depend on how the output is cut into buffers.
constexpr float GAIN_STEP = 1.0f / 240.0f;

// The limiter's gain drops at once to what the loudest sample needs and recovers over about
// 150 ms, so a burst of effects ducks the mix smoothly instead of clipping every wave top.
constexpr float LIMITER_RELEASE = 0.00014f;  // share of the way back per frame

// Identity up to the ceiling; above it a tanh knee that approaches, never passes, full scale:
// the backstop for anything the gain lets through (rounding, a non-finite sample).
float SoftKnee(float x) {
    constexpr float K = Mixer::LIMITER_CEILING;
    float a = std::fabs(x);
    if (a <= K) return x;
    float y = K + (1.0f - K) * std::tanh((a - K) / (1.0f - K));
    return x < 0 ? -y : y;
}
}  // namespace

Mixer::Mixer() {
    _voices.reserve(64);
    _free.reserve(64);
}

Mixer::Voice* Mixer::Get(VoiceId id) {
    if (id == 0 || id > _voices.size() || !_voices[id - 1].used) return nullptr;
    return &_voices[id - 1];
}
const Mixer::Voice* Mixer::Get(VoiceId id) const { return const_cast<Mixer*>(this)->Get(id); }

Mixer::VoiceId Mixer::CreateVoice() {
    std::lock_guard lock(_mutex);
    if (!_free.empty()) {
        VoiceId id = _free.back();
        _free.pop_back();
        _voices[id - 1] = Voice{};
        _voices[id - 1].used = true;
        return id;
    }
    _voices.push_back(Voice{});
    _voices.back().used = true;
    return static_cast<VoiceId>(_voices.size());
}

void Mixer::DestroyVoice(VoiceId id) {
    std::shared_ptr<const AudioClip> release, releaseFade;  // freed after the lock is dropped
    std::lock_guard lock(_mutex);
    Voice* v = Get(id);
    if (!v) return;
    release = std::move(v->clip);
    releaseFade = std::move(v->fadeClip);
    *v = Voice{};
    _free.push_back(id);
}

std::shared_ptr<const AudioClip> Mixer::CutOff(Voice& v) {
    if (!v.playing || !v.heard || !v.clip) return nullptr;
    std::shared_ptr<const AudioClip> previous = std::move(v.fadeClip);
    v.fadeClip = v.clip;
    v.fadePosition = v.position;
    v.fadeGain = v.lastGain;
    v.fadeFramesLeft = CUT_FADE_FRAMES;
    v.fadeLoop = v.loop;
    v.heard = false;
    return previous;
}

void Mixer::SetClip(VoiceId id, std::shared_ptr<const AudioClip> clip) {
    std::shared_ptr<const AudioClip> released;  // freed after the lock is dropped
    std::lock_guard lock(_mutex);
    Voice* v = Get(id);
    if (!v) return;
    released = CutOff(*v);
    std::swap(v->clip, clip);  // the old clip goes with `clip`, on this thread
    v->playing = false;
    v->position = 0;
}

void Mixer::SetVolume(VoiceId id, float volume) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Get(id)) v->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::SetMute(VoiceId id, bool mute) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Get(id)) v->mute = mute;
}

void Mixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(_mutex);
    if (Voice* v = Get(id)) v->loop = loop;
}

void Mixer::Play(VoiceId id) {
    std::shared_ptr<const AudioClip> released;
    std::unique_lock lock(_mutex);
    Voice* v = Get(id);
    if (!v || !v->clip || v->clip->frames() == 0) return;
    if (_renderOnPlay && !v->clip->rendered()) {
        // Rendered outside the lock, so the device's thread keeps mixing meanwhile. Only the main
        // thread changes clips, so the voice still holds this one afterwards.
        std::shared_ptr<const AudioClip> clip = v->clip;
        lock.unlock();
        clip->Prepare();
        lock.lock();
        v = Get(id);
        if (!v || v->clip != clip) return;
    }
    released = CutOff(*v);
    v->playing = true;
    v->position = 0;
    // A new sound starts at its own level; its clip shapes the attack.
    v->lastGain = Gain(*v, AudioListener::volume());
}

void Mixer::Stop(VoiceId id) {
    std::shared_ptr<const AudioClip> released;
    std::lock_guard lock(_mutex);
    if (Voice* v = Get(id)) {
        released = CutOff(*v);
        v->playing = false;
        v->position = 0;
    }
}

bool Mixer::IsPlaying(VoiceId id) const {
    std::lock_guard lock(_mutex);
    const Voice* v = Get(id);
    return v && v->playing;
}

double Mixer::Time(VoiceId id) const {
    std::lock_guard lock(_mutex);
    const Voice* v = Get(id);
    return v ? static_cast<double>(v->position) / AudioClip::SAMPLE_RATE : 0.0;
}

float Mixer::Gain(const Voice& v, float listener) { return v.mute ? 0.0f : v.volume * listener; }

template <bool Write>
void Mixer::MixVoice(Voice& v, float* out, int frames, float listener) {
    const AudioClip& clip = *v.clip;
    // Skipping needs only the length: a clip nobody hears is never rendered for it.
    const float* data = Write ? clip.samples().data() : nullptr;
    const std::size_t total = clip.frames();
    const bool stereo = clip.channels() == 2;
    const float target = Gain(v, listener);
    float g = v.lastGain;
    int i = 0;
    while (i < frames) {
        if (v.position >= total) {
            if (!v.loop) {
                v.playing = false;
                v.position = 0;
                break;
            }
            v.position = 0;
        }
        int n = static_cast<int>(std::min<std::size_t>(total - v.position, static_cast<std::size_t>(frames - i)));
        const float* src = Write ? data + v.position * (stereo ? 2 : 1) : nullptr;
        float* dst = Write ? out + 2 * i : nullptr;
        int k = 0;
        if (g != target) {
            // Only the frames of the glide itself pay for per-frame gain steps.
            const int needed = static_cast<int>(std::ceil(std::fabs(target - g) / GAIN_STEP));
            const int ramp = std::min(n, needed);
            const float step = target > g ? GAIN_STEP : -GAIN_STEP;
            for (; k < ramp; ++k) {
                g = k + 1 == needed ? target : g + step;
                if constexpr (Write) {
                    float l = stereo ? src[2 * k] : src[k];
                    float r = stereo ? src[2 * k + 1] : src[k];
                    dst[2 * k] += l * g;
                    dst[2 * k + 1] += r * g;
                }
            }
        }
        if (Write && g == target) {
            if (stereo) {
                for (int m = 2 * k; m < 2 * n; ++m) dst[m] += src[m] * g;
            } else {
                for (; k < n; ++k) {
                    float s = src[k] * g;
                    dst[2 * k] += s;
                    dst[2 * k + 1] += s;
                }
            }
        }
        v.position += static_cast<std::size_t>(n);
        i += n;
    }
    // A one-shot that has just played its last frame is over now, not one buffer later.
    if (v.playing && !v.loop && v.position >= total) {
        v.playing = false;
        v.position = 0;
    }
    v.lastGain = v.playing ? g : target;
    v.heard = v.playing;
}

template <bool Write>
void Mixer::MixFade(Voice& v, float* out, int frames) {
    const AudioClip& clip = *v.fadeClip;
    const float* data = Write ? clip.samples().data() : nullptr;
    const std::size_t total = clip.frames();
    const bool stereo = clip.channels() == 2;
    const float step = v.fadeGain / static_cast<float>(v.fadeFramesLeft);
    for (int i = 0; i < frames && v.fadeFramesLeft > 0; ++i) {
        if (v.fadePosition >= total) {
            if (!v.fadeLoop) {
                v.fadeFramesLeft = 0;
                break;
            }
            v.fadePosition = 0;
        }
        v.fadeGain -= step;
        --v.fadeFramesLeft;
        if constexpr (Write) {
            const float* src = data + v.fadePosition * (stereo ? 2 : 1);
            out[2 * i] += src[0] * v.fadeGain;
            out[2 * i + 1] += src[stereo ? 1 : 0] * v.fadeGain;
        }
        ++v.fadePosition;
    }
}

void Mixer::Limit(float* out, int frames) {
    float g = _limiterGain;
    for (int i = 0; i < frames; ++i) {
        float& l = out[2 * i];
        float& r = out[2 * i + 1];
        const float peak = std::max(std::fabs(l), std::fabs(r));
        const float needed = peak > LIMITER_CEILING ? LIMITER_CEILING / peak : 1.0f;
        g = needed < g ? needed : g + (needed - g) * LIMITER_RELEASE;
        if (g > 0.99999f && needed == 1.0f) g = 1.0f;  // back to exactly transparent
        l = SoftKnee(l * g);
        r = SoftKnee(r * g);
    }
    _limiterGain = g;
}

void Mixer::Fill(float* out, int frames) {
    if (frames <= 0) return;
    std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(frames) * CHANNELS);
    std::lock_guard lock(_mutex);
    const float listener = AudioListener::volume();
    for (Voice& v : _voices) {
        if (!v.used) continue;
        if (v.fadeFramesLeft > 0 && v.fadeClip) MixFade<true>(v, out, frames);
        if (v.playing && v.clip) MixVoice<true>(v, out, frames, listener);
    }
    Limit(out, frames);
}

void Mixer::SetRenderOnPlay(bool render) {
    std::vector<std::shared_ptr<const AudioClip>> pending;
    {
        std::lock_guard lock(_mutex);
        _renderOnPlay = render;
        if (render)
            for (const Voice& v : _voices) {
                if (!v.used) continue;
                if (v.playing && v.clip && !v.clip->rendered()) pending.push_back(v.clip);
                if (v.fadeFramesLeft > 0 && v.fadeClip && !v.fadeClip->rendered()) pending.push_back(v.fadeClip);
            }
    }
    for (const auto& clip : pending) clip->Prepare();
}

void Mixer::Skip(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(_mutex);
    const float listener = AudioListener::volume();
    // The limiter only shapes output; with none, it has nothing to follow.
    for (Voice& v : _voices) {
        if (!v.used) continue;
        if (v.fadeFramesLeft > 0 && v.fadeClip) MixFade<false>(v, nullptr, frames);
        if (v.playing && v.clip) MixVoice<false>(v, nullptr, frames, listener);
    }
}

std::vector<Mixer::VoiceInfo> Mixer::PlayingVoices() const {
    std::lock_guard lock(_mutex);
    std::vector<VoiceInfo> list;
    const float listener = AudioListener::volume();
    for (std::size_t i = 0; i < _voices.size(); ++i) {
        const Voice& v = _voices[i];
        if (!v.used || !v.playing) continue;
        VoiceInfo info;
        info.id = static_cast<VoiceId>(i + 1);
        info.clip = v.clip.get();
        info.clipName = v.clip ? v.clip->name() : std::string();
        info.volume = v.volume;
        info.mute = v.mute;
        info.loop = v.loop;
        info.time = static_cast<double>(v.position) / AudioClip::SAMPLE_RATE;
        info.gain = Gain(v, listener);
        list.push_back(std::move(info));
    }
    return list;
}

int Mixer::playingCount() const {
    std::lock_guard lock(_mutex);
    int n = 0;
    for (const Voice& v : _voices) n += v.used && v.playing ? 1 : 0;
    return n;
}

}  // namespace salto
