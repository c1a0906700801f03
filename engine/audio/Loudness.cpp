/*
 * Measures loudness with libebur128 and brings clips to a target level under a peak ceiling.
 * Normalize drives the rest: it measures, applies the missing gain, lets Limit pull down the peaks
 * and measures again, repeating because limiting takes away some of the loudness just added. Music
 * is fed to the meter in one go for a single integrated figure, while an effect is fed in short
 * hops so that its loudest window can be picked out.
 */
#include "engine/audio/Loudness.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioClip.h"

namespace salto {

namespace {

constexpr std::size_t MOMENT_HOP_FRAMES = AudioClip::SAMPLE_RATE / 100;     // 10 ms between readings
// Multiplied before dividing to keep the integer exact: 19200 frames at 48 kHz, which is 40 hops
// of 480.
constexpr std::size_t MOMENT_WINDOW_FRAMES = AudioClip::SAMPLE_RATE * 4 / 10;  // 400 ms
constexpr double LIMITER_ATTACK_SECONDS = 0.002;
constexpr double LIMITER_RELEASE_SECONDS = 0.05;
// Bounds the work for clips whose peaks are limited so hard that they never reach the target.
constexpr int MAX_PASSES = 6;
constexpr double CLOSE_ENOUGH_LU = 0.05;

// Amplitude decibels, so the divisor is 20: -20 dB gives 0.1.
double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Owns one libebur128 state for the length of a measurement. The init call can fail and leave
// state null, so users check it before feeding samples.
struct Meter {
    ebur128_state* state;
    Meter(int channels, int mode) : state(ebur128_init(static_cast<unsigned>(channels), AudioClip::SAMPLE_RATE, mode)) {
        // Counts the single channel as if both speakers played it, which reads about 3 LU higher
        // than plain mono.
        if (state && channels == 1) ebur128_set_channel(state, 0, EBUR128_DUAL_MONO);
    }
    ~Meter() {
        if (state) ebur128_destroy(&state);
    }
    // A copy would destroy the same state twice.
    Meter(const Meter&) = delete;
    Meter& operator=(const Meter&) = delete;
};

// Gain per frame that keeps every peak under the ceiling: linear ramps down over the attack
// before a peak and back up over the release after it, never above what the peak needs.
void Limit(std::vector<float>& samples, int channels, float ceiling) {
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    std::vector<float> gain(frames, 1.0f);
    bool any = false;
    for (std::size_t f = 0; f < frames; ++f) {
        float peak = 0;
        for (int c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(samples[f * channels + c]));
        if (peak > ceiling) {
            // A peak of 1.2 under a ceiling of 0.8913 needs a gain of about 0.743.
            gain[f] = ceiling / peak;
            any = true;
        }
    }
    // Besides saving work, this covers an empty clip, for which frames - 1 below would wrap
    // around.
    if (!any) return;
    const float attackStep = 1.0f / static_cast<float>(LIMITER_ATTACK_SECONDS * AudioClip::SAMPLE_RATE);
    const float releaseStep = 1.0f / static_cast<float>(LIMITER_RELEASE_SECONDS * AudioClip::SAMPLE_RATE);
    // Walking backwards spreads each dip to the frames before it. A full swing takes 96 frames at
    // 48 kHz, so a dip to 0.743 starts about 25 frames ahead of its peak.
    for (std::size_t f = frames - 1; f-- > 0;) gain[f] = std::min(gain[f], gain[f + 1] + attackStep);
    // The forward walk shapes the slower recovery. Both walks only ever lower a gain, so what a
    // peak needs still holds afterwards.
    for (std::size_t f = 1; f < frames; ++f) gain[f] = std::min(gain[f], gain[f - 1] + releaseStep);
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) samples[f * channels + c] *= gain[f];
}

}  // namespace

// -1 dBFS comes to about 0.8913.
float Loudness::CeilingGain() { return static_cast<float>(DbToGain(PEAK_CEILING_DBFS)); }

float Loudness::SamplePeak(const std::vector<float>& samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

double Loudness::Measure(const float* samples, std::size_t frames, int channels, ClipKind kind) {
    constexpr double SILENCE = -std::numeric_limits<double>::infinity();
    if (frames == 0) return SILENCE;
    if (kind == ClipKind::Music) {
        Meter m(channels, EBUR128_MODE_I);
        if (!m.state) return SILENCE;
        ebur128_add_frames_float(m.state, samples, frames);
        double lufs = SILENCE;
        if (ebur128_loudness_global(m.state, &lufs) != EBUR128_SUCCESS) return SILENCE;
        return lufs;
    }
    Meter m(channels, EBUR128_MODE_M);
    if (!m.state) return SILENCE;
    double loudest = SILENCE;
    auto read = [&] {
        double lufs;
        if (ebur128_loudness_momentary(m.state, &lufs) == EBUR128_SUCCESS && lufs > loudest) loudest = lufs;
    };
    for (std::size_t f = 0; f < frames; f += MOMENT_HOP_FRAMES) {
        // The last hop may be shorter: 1000 frames are fed as 480, 480 and 40.
        ebur128_add_frames_float(m.state, samples + f * static_cast<std::size_t>(channels), std::min(MOMENT_HOP_FRAMES, frames - f));
        read();
    }
    // The clip's last moments, followed by silence, still count as whole windows.
    const std::vector<float> silence(MOMENT_HOP_FRAMES * static_cast<std::size_t>(channels), 0.0f);
    for (std::size_t pad = 0; pad < MOMENT_WINDOW_FRAMES; pad += MOMENT_HOP_FRAMES) {
        ebur128_add_frames_float(m.state, silence.data(), MOMENT_HOP_FRAMES);
        read();
    }
    return loudest;
}

double Loudness::Measure(const AudioClip& clip, ClipKind kind) {
    return Measure(clip.samples().data(), clip.frames(), clip.channels(), kind);
}

double Loudness::Normalize(std::vector<float>& samples, int channels, ClipKind kind) {
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    const double target = TargetLufs(kind);
    const float ceiling = CeilingGain();
    double lufs = Measure(samples.data(), frames, channels, kind);
    // Written as a negated comparison so that a NaN reading returns here too, as -inf does, before
    // it can become a gain.
    if (!(lufs > SILENT_LUFS)) return lufs;
    for (int pass = 0; pass < MAX_PASSES && std::fabs(lufs - target) > CLOSE_ENOUGH_LU; ++pass) {
        // A clip at -20 LUFS with a target of -16 is scaled by 4 dB, about 1.585.
        const auto gain = static_cast<float>(DbToGain(target - lufs));
        for (float& s : samples) s *= gain;
        Limit(samples, channels, ceiling);
        lufs = Measure(samples.data(), frames, channels, kind);
    }
    // However the passes ended, no peak leaves here above the ceiling.
    Limit(samples, channels, ceiling);
    // This reading comes from before the final Limit, which matters mainly for a clip that was
    // already on target and so went through no pass.
    return lufs;
}

}  // namespace salto
