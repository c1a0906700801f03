/*
 * Renders tone layers and note charts by adding samples into one interleaved float buffer.
 * RenderRecipe sizes and zeroes that buffer from the recipe's length, then mixes the layers and
 * the chart on top of each other. Everything ends in AddTone: a pitched note becomes one tone
 * layer, a drum note one or two short ones. Because each step adds, sums may go beyond 1. Noise is
 * seeded per layer or note, so the same recipe renders the same samples.
 */
#include "engine/audio/AudioSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

namespace salto {

namespace {

constexpr float SR = static_cast<float>(AudioClip::SAMPLE_RATE);
constexpr double TWO_PI = 6.283185307179586;
constexpr float HALF_PI = 1.5707963f;

// The phase counts cycles and has to lie in 0..1, which AddTone ensures by dropping whole cycles.
// The triangle, for example, gives 1 at phase 0, 0 at 0.25 and -1 at 0.5. Noise ignores the phase
// and advances rng instead, so the caller must carry that state from sample to sample.
float WaveSample(Wave w, double phase, std::uint32_t& rng) {
    switch (w) {
        case Wave::Sine: return static_cast<float>(std::sin(TWO_PI * phase));
        case Wave::Square: return phase < 0.5 ? 1.0f : -1.0f;
        case Wave::Triangle: return static_cast<float>(4.0 * std::fabs(phase - 0.5) - 1.0);
        case Wave::Saw: return static_cast<float>(2.0 * phase - 1.0);
        case Wave::Noise: {
            rng ^= rng << 13;  // xorshift32: cheap, and the same every run
            rng ^= rng >> 17;
            rng ^= rng << 5;
            // The divisor is half the 32-bit range, which maps the state to -1..1.
            return static_cast<float>(rng) / 2147483648.0f - 1.0f;
        }
    }
    return 0;
}

// Equal-power placement; the centre keeps full level on both sides, as a mono clip plays.
void PanGains(float pan, float& left, float& right) {
    // Pan -1..1 becomes an angle of 0 to 90 degrees. At 0 sine and cosine are both 0.707, and the
    // root of 2 lifts them to 1; at -1 left is 1.414 and right 0.
    float angle = (pan + 1.0f) * 0.5f * HALF_PI;
    left = std::cos(angle) * std::sqrt(2.0f);
    right = std::sin(angle) * std::sqrt(2.0f);
}

void AddTone(const ToneLayer& t, int channels, std::vector<float>& out) {
    const auto first = static_cast<std::size_t>(std::lround(t.start * SR));
    const auto count = static_cast<std::size_t>(std::lround(t.duration * SR));
    const std::size_t frames = out.size() / static_cast<std::size_t>(channels);
    float left = 1, right = 1;
    if (channels == 2) PanGains(t.pan, left, right);
    // Xorshift never leaves state 0, which would give a constant -1 instead of noise.
    std::uint32_t rng = t.seed ? t.seed : 1;
    double phase = 0;
    // A tone that runs past the buffer is cut off. A zero duration gives count 0, so the division
    // by it below is never reached.
    for (std::size_t n = 0; n < count && first + n < frames; ++n) {
        float time = static_cast<float>(n) / SR;
        // Linear glide: 130 to 45 Hz over 0.2 s passes 87.5 Hz at 0.1 s.
        float f = t.frequency + (t.frequencyEnd - t.frequency) * (time / t.duration);
        float s = WaveSample(t.wave, phase, rng) * t.envelope.At(time, t.duration) * t.volume;
        if (channels == 2) {
            out[2 * (first + n)] += s * left;
            out[2 * (first + n) + 1] += s * right;
        } else {
            out[first + n] += s;
        }
        // Summing the phase step by step keeps the wave continuous while the frequency glides.
        phase += f / SR;
        phase -= std::floor(phase);
    }
}

// Callers pass a decay slightly shorter than the layer, such as 0.18 s for a 0.2 s kick.
Envelope Hit(float decay) {
    Envelope e;
    e.attack = MIN_EDGE_SECONDS;
    e.decay = decay;
    e.sustain = 0;
    e.release = MIN_EDGE_SECONDS;
    return e;
}

// The fallback kit: one small synthesised sound per family of General MIDI percussion keys.
void AddDrum(int key, float start, float volume, std::uint32_t seed, int channels, std::vector<float>& out) {
    ToneLayer t;
    t.start = start;
    t.volume = volume;
    t.seed = seed;
    // Works on a copy of t, so the parts of one drum share start, seed and base volume, while
    // level sets their balance.
    auto add = [&](Wave w, float duration, float f0, float f1, float decay, float level) {
        ToneLayer l = t;
        l.wave = w;
        l.duration = duration;
        l.frequency = f0;
        l.frequencyEnd = f1;
        l.envelope = Hit(decay);
        l.volume *= level;
        AddTone(l, channels, out);
    };
    switch (key) {
        case 35: case 36:  // kicks
            add(Wave::Sine, 0.2f, 130, 45, 0.18f, 1.0f);
            break;
        case 37: case 38: case 39: case 40:  // rim, snares, clap
            add(Wave::Noise, 0.14f, 0, 0, 0.12f, 0.6f);
            // Key 39 stays pure noise; the others also get a pitched body.
            if (key != 39) add(Wave::Sine, 0.08f, 200, 160, 0.07f, 0.4f);
            break;
        case 41: case 43: case 45: case 47: case 48: case 50: {  // toms
            // Six hertz per key: 41 settles at 60 Hz, 45 at 84 and 50 at 114, each falling from
            // 1.5 times that.
            float f = 60.0f + 6.0f * static_cast<float>(key - 41);
            add(Wave::Sine, 0.25f, f * 1.5f, f, 0.22f, 0.8f);
            break;
        }
        case 42: case 44: case 54: case 69: case 70:  // closed hats, tambourine, shakers
            add(Wave::Noise, 0.04f, 0, 0, 0.035f, 0.3f);
            break;
        case 46:  // open hat
            add(Wave::Noise, 0.2f, 0, 0, 0.18f, 0.25f);
            break;
        case 49: case 51: case 52: case 53: case 55: case 57: case 59:  // cymbals
            add(Wave::Noise, 0.7f, 0, 0, 0.65f, 0.2f);
            break;
        default: {  // wood, bells and skins: a short pitched knock
            // Twelve keys up is one octave; the cap is 12000 Hz.
            float f = std::min(MidiKeyFrequency(key + 12), SR / 4);
            add(Wave::Sine, 0.08f, f, f, 0.07f, 0.5f);
            break;
        }
    }
}

}  // namespace

void AudioSynthesizer::AddLayers(const SoundRecipe& recipe, int channels, std::vector<float>& out) {
    for (const ToneLayer& t : recipe.layers) AddTone(t, channels, out);
}

void AudioSynthesizer::AddChart(const MusicChart& chart, int channels, std::vector<float>& out) {
    const double beat = chart.secondsPerBeat();
    for (std::size_t v = 0; v < chart.voices.size(); ++v) {
        const ChartVoice& voice = chart.voices[v];
        for (std::size_t n = 0; n < voice.notes.size(); ++n) {
            const ChartNote& note = voice.notes[n];
            // Struck harder, louder: about as a soundfont answers velocity.
            float level = voice.volume * std::pow(static_cast<float>(note.velocity) / 127.0f, 2.0f);
            // Adding 1 keeps the first seed off 0. Voice 0 note 0 gets 1 and voice 1 note 0 gets
            // 7920, so noise varies between notes yet repeats on every render.
            auto seed = static_cast<std::uint32_t>(v * 7919 + n + 1);
            if (voice.kind == ChartVoice::Kind::Drums) {
                // The note's length is not passed on: each drum has its own fixed duration.
                AddDrum(note.key, static_cast<float>(note.startBeats * beat), level, seed, channels, out);
                continue;
            }
            ToneLayer t;
            t.wave = voice.wave;
            t.frequency = t.frequencyEnd = MidiKeyFrequency(note.key);
            t.start = static_cast<float>(note.startBeats * beat);
            t.duration = static_cast<float>(note.beats * beat);
            t.volume = level;
            t.pan = voice.pan;
            t.seed = seed;
            t.envelope = voice.envelope;
            AddTone(t, channels, out);
        }
    }
}

std::shared_ptr<AudioClip> AudioSynthesizer::RenderRecipe(const SoundRecipe& recipe, const std::string& name) {
    const int channels = recipe.stereo() ? 2 : 1;
    // Sized in full here, because the Add functions never grow the buffer. For example, 1.5 s in
    // stereo is 72000 frames, or 144000 floats.
    std::vector<float> samples(static_cast<std::size_t>(std::lround(recipe.length * SR)) * static_cast<std::size_t>(channels), 0.0f);
    AddLayers(recipe, channels, samples);
    if (recipe.chart) AddChart(*recipe.chart, channels, samples);
    return std::make_shared<AudioClip>(name, channels, std::move(samples));
}

std::shared_ptr<AudioClip> AudioSynthesizer::Render(const nlohmann::json& recipe, const std::string& file) {
    return RenderRecipe(SoundRecipe::Read(recipe, file), file);
}

}  // namespace salto
