#include "engine/audio/AudioSynthesizer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/assets/JsonFields.h"
#include "engine/audio/AudioClip.h"

namespace salto {

namespace {

using json_fields::CheckKeys;
using json_fields::Index;
using FieldScope = json_fields::Scope;

constexpr float SR = static_cast<float>(AudioClip::SAMPLE_RATE);
constexpr double TWO_PI = 6.283185307179586;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    float attack = 0.005f, decay = 0, sustain = 1, release = 0.01f;

    float Ads(float t) const {
        if (t < attack) return t / attack;
        if (t < attack + decay) return 1.0f - (1.0f - sustain) * (t - attack) / decay;
        return sustain;
    }
    // Level at t seconds into a note of `duration`; the release ends exactly at the note's end.
    float At(float t, float duration) const {
        float rel = std::min(release, duration);
        float relStart = duration - rel;
        if (t < relStart || rel <= 0) return Ads(t);
        return Ads(relStart) * std::max(0.0f, (duration - t) / rel);
    }
};

struct Tone {
    Wave wave = Wave::Sine;
    float frequency = 440, frequencyEnd = 440;
    float start = 0, duration = 0, volume = 1;
    std::uint32_t seed = 1;
    Envelope envelope;
};

void NonNegative(LoadContext& ctx, const nlohmann::json& j, const char* name, float& v) {
    if (json_fields::Optional(ctx, j, name, v) && !(v >= 0)) {
        FieldScope f(ctx, name);
        ctx.Fail("cannot be negative");
    }
}

Envelope ReadEnvelope(LoadContext& ctx, const nlohmann::json& parent) {
    Envelope e;
    auto it = parent.find("envelope");
    if (it == parent.end()) return e;
    FieldScope f(ctx, "envelope");
    if (!it->is_object()) ctx.Fail("expected an envelope object, found " + detail::TypeOf(*it));
    CheckKeys(ctx, *it, {"attack", "decay", "sustain", "release"});
    NonNegative(ctx, *it, "attack", e.attack);
    NonNegative(ctx, *it, "decay", e.decay);
    NonNegative(ctx, *it, "release", e.release);
    if (json_fields::Optional(ctx, *it, "sustain", e.sustain) && !(e.sustain >= 0 && e.sustain <= 1)) {
        FieldScope fs(ctx, "sustain");
        ctx.Fail("a sustain level lies between 0 and 1");
    }
    return e;
}

Wave ReadWave(LoadContext& ctx, const nlohmann::json& j) {
    std::string w;
    json_fields::Read(ctx, j, "wave", w);
    if (w == "sine") return Wave::Sine;
    if (w == "square") return Wave::Square;
    if (w == "triangle") return Wave::Triangle;
    if (w == "saw") return Wave::Saw;
    if (w == "noise") return Wave::Noise;
    FieldScope f(ctx, "wave");
    ctx.Fail("unknown wave '" + w + "' (expected sine, square, triangle, saw or noise)");
}

void CheckFrequency(LoadContext& ctx, const char* name, float f) {
    if (f > 0 && f < SR / 2) return;
    FieldScope s(ctx, name);
    ctx.Fail("a frequency lies above 0 and below " + std::to_string(AudioClip::SAMPLE_RATE / 2) + " Hz");
}

// Note name to frequency: C4 is middle C, A4 440 Hz.
bool ParsePitch(const std::string& s, float& hz) {
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return false;
    int semi = semis[s[0] - 'A'];
    std::size_t i = 1;
    if (s[i] == '#') semi += 1, ++i;
    else if (s[i] == 'b') semi -= 1, ++i;
    if (i >= s.size()) return false;
    bool neg = s[i] == '-';
    if (neg) ++i;
    if (i >= s.size() || s.size() - i > 2) return false;
    int octave = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        octave = octave * 10 + (s[i] - '0');
    }
    if (neg) octave = -octave;
    int midi = 12 * (octave + 1) + semi;
    hz = 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
    return hz < SR / 2;
}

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
            return static_cast<float>(rng) / 2147483648.0f - 1.0f;
        }
    }
    return 0;
}

void RenderTone(const Tone& t, std::vector<float>& out) {
    auto first = static_cast<std::size_t>(std::lround(t.start * SR));
    auto count = static_cast<std::size_t>(std::lround(t.duration * SR));
    std::uint32_t rng = t.seed ? t.seed : 1;
    double phase = 0;
    for (std::size_t n = 0; n < count && first + n < out.size(); ++n) {
        float time = static_cast<float>(n) / SR;
        float f = t.frequency + (t.frequencyEnd - t.frequency) * (time / t.duration);
        float s = WaveSample(t.wave, phase, rng) * t.envelope.At(time, t.duration) * t.volume;
        out[first + n] += s;
        phase += f / SR;
        phase -= std::floor(phase);
    }
}

void CheckLength(LoadContext& ctx, double seconds) {
    if (seconds > AudioSynthesizer::MAX_SECONDS)
        ctx.Fail("the sound would last " + std::to_string(seconds) + " s; recipes are limited to " +
                 std::to_string(static_cast<int>(AudioSynthesizer::MAX_SECONDS)) + " s");
}

std::vector<Tone> ReadLayers(LoadContext& ctx, const nlohmann::json& layers, double& end) {
    FieldScope f(ctx, "layers");
    if (!layers.is_array() || layers.empty()) ctx.Fail("expected a non-empty list of layers");
    std::vector<Tone> tones;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        FieldScope fi(ctx, Index(i));
        const nlohmann::json& lj = layers[i];
        if (!lj.is_object()) ctx.Fail("expected a layer object, found " + detail::TypeOf(lj));
        CheckKeys(ctx, lj, {"wave", "frequency", "frequencyEnd", "start", "duration", "volume", "seed", "envelope"});
        Tone t;
        t.wave = ReadWave(ctx, lj);
        if (t.wave != Wave::Noise) {
            json_fields::Read(ctx, lj, "frequency", t.frequency);
            CheckFrequency(ctx, "frequency", t.frequency);
            t.frequencyEnd = t.frequency;
            if (json_fields::Optional(ctx, lj, "frequencyEnd", t.frequencyEnd))
                CheckFrequency(ctx, "frequencyEnd", t.frequencyEnd);
        } else if (lj.contains("frequency") || lj.contains("frequencyEnd")) {
            FieldScope ff(ctx, lj.contains("frequency") ? "frequency" : "frequencyEnd");
            ctx.Fail("noise has no frequency");
        }
        json_fields::Read(ctx, lj, "duration", t.duration);
        if (!(t.duration > 0)) {
            FieldScope fd(ctx, "duration");
            ctx.Fail("a duration must be above 0");
        }
        NonNegative(ctx, lj, "start", t.start);
        NonNegative(ctx, lj, "volume", t.volume);
        json_fields::Optional(ctx, lj, "seed", t.seed);
        t.envelope = ReadEnvelope(ctx, lj);
        end = std::max(end, static_cast<double>(t.start) + t.duration);
        CheckLength(ctx, end);
        tones.push_back(t);
    }
    return tones;
}

std::vector<Tone> ReadMusic(LoadContext& ctx, const nlohmann::json& mj, double& end) {
    FieldScope f(ctx, "music");
    if (!mj.is_object()) ctx.Fail("expected a music object, found " + detail::TypeOf(mj));
    CheckKeys(ctx, mj, {"tempo", "voices"});
    float tempo = 0;
    json_fields::Read(ctx, mj, "tempo", tempo);
    if (!(tempo > 0)) {
        FieldScope ft(ctx, "tempo");
        ctx.Fail("a tempo must be above 0 beats per minute");
    }
    const double beat = 60.0 / tempo;
    const nlohmann::json& voices = json_fields::Required(ctx, mj, "voices");
    FieldScope fv(ctx, "voices");
    if (!voices.is_array() || voices.empty()) ctx.Fail("expected a non-empty list of voices");
    std::vector<Tone> tones;
    for (std::size_t v = 0; v < voices.size(); ++v) {
        FieldScope fi(ctx, Index(v));
        const nlohmann::json& vj = voices[v];
        if (!vj.is_object()) ctx.Fail("expected a voice object, found " + detail::TypeOf(vj));
        CheckKeys(ctx, vj, {"wave", "volume", "envelope", "notes"});
        Tone proto;
        proto.wave = ReadWave(ctx, vj);
        NonNegative(ctx, vj, "volume", proto.volume);
        proto.envelope = ReadEnvelope(ctx, vj);
        const nlohmann::json& notes = json_fields::Required(ctx, vj, "notes");
        FieldScope fn(ctx, "notes");
        if (!notes.is_array() || notes.empty()) ctx.Fail("expected a non-empty list of notes");
        double beats = 0;
        for (std::size_t n = 0; n < notes.size(); ++n) {
            FieldScope fk(ctx, Index(n));
            const nlohmann::json& nj = notes[n];
            if (!nj.is_array() || nj.size() != 2 || !nj[0].is_string() || !nj[1].is_number())
                ctx.Fail("expected a note [\"C4\", beats] or a rest [\"-\", beats]");
            double length = nj[1].get<double>();
            if (!(length > 0)) ctx.Fail("a note lasts more than 0 beats");
            std::string pitch = nj[0].get<std::string>();
            if (pitch != "-") {
                Tone t = proto;
                if (!ParsePitch(pitch, t.frequency)) ctx.Fail("unknown pitch '" + pitch + "' (expected e.g. C4, F#3, Bb5 or -)");
                t.frequencyEnd = t.frequency;
                t.seed = static_cast<std::uint32_t>(v * 7919 + n + 1);
                t.start = static_cast<float>(beats * beat);
                t.duration = static_cast<float>(length * beat);
                tones.push_back(t);
            }
            beats += length;
            CheckLength(ctx, beats * beat);
        }
        end = std::max(end, beats * beat);
    }
    return tones;
}

}  // namespace

std::shared_ptr<AudioClip> AudioSynthesizer::Render(const nlohmann::json& recipe, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    if (!recipe.is_object()) ctx.Fail("expected a sound recipe object at the top level");
    CheckKeys(ctx, recipe, {"layers", "music", "gain", "length"});
    bool hasLayers = recipe.contains("layers"), hasMusic = recipe.contains("music");
    if (hasLayers == hasMusic) ctx.Fail("a recipe has either \"layers\" or \"music\"");
    float gain = 1;
    NonNegative(ctx, recipe, "gain", gain);

    double end = 0;
    std::vector<Tone> tones;
    if (hasLayers) {
        tones = ReadLayers(ctx, recipe["layers"], end);
        float length = 0;
        NonNegative(ctx, recipe, "length", length);
        end = std::max(end, static_cast<double>(length));
        CheckLength(ctx, end);
    } else {
        if (recipe.contains("length")) {
            FieldScope f(ctx, "length");
            ctx.Fail("music lasts as long as its notes; it takes no length");
        }
        tones = ReadMusic(ctx, recipe["music"], end);
    }

    std::vector<float> samples(static_cast<std::size_t>(std::lround(end * SR)), 0.0f);
    for (const Tone& t : tones) RenderTone(t, samples);
    for (float& s : samples) s = std::clamp(s * gain, -1.0f, 1.0f);
    return std::make_shared<AudioClip>(file, 1, std::move(samples));
}

}  // namespace salto
