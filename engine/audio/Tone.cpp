/*
 * Holds what chart voices and tone layers share: the note envelope, the JSON readers for envelopes
 * and waves, and the conversion from note names to MIDI keys and on to frequencies. ReadEnvelope
 * sets the minimum attack and release that the envelope's curve then works with.
 */
#include "engine/audio/Tone.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/JsonFields.h"

namespace salto {

using FieldScope = json_fields::Scope;

// With attack 0.01, decay 0.05 and sustain 0.6, the level at 0.035 is 1 - 0.4 * 0.025 / 0.05 =
// 0.8. A decay of 0 never enters the second branch, so nothing divides by it.
float Envelope::Ads(float t) const {
    if (t < attack) return t / attack;
    if (t < attack + decay) return 1.0f - (1.0f - sustain) * (t - attack) / decay;
    return sustain;
}

float Envelope::At(float t, float duration) const {
    float rel = std::min(release, duration);
    float relStart = duration - rel;
    if (t < relStart || rel <= 0) return Ads(t);
    // Fades from the level reached when the release begins, so there is no jump even if the attack
    // or decay was still under way. The max keeps times past the end at 0.
    return Ads(relStart) * std::max(0.0f, (duration - t) / rel);
}

// An absent field leaves `v` as it was, so callers set their default beforehand.
void ReadNonNegative(LoadContext& ctx, const nlohmann::json& j, const char* name, float& v) {
    if (json_fields::Optional(ctx, j, name, v) && !(v >= 0)) {
        FieldScope f(ctx, name);
        ctx.Fail("cannot be negative");
    }
}

Envelope ReadEnvelope(LoadContext& ctx, const nlohmann::json& parent) {
    Envelope e;
    auto it = parent.find("envelope");
    if (it != parent.end()) {
        FieldScope f(ctx, "envelope");
        if (!it->is_object()) ctx.Fail("expected an envelope object, found " + detail::TypeOf(*it));
        json_fields::CheckKeys(ctx, *it, {"attack", "decay", "sustain", "release"});
        ReadNonNegative(ctx, *it, "attack", e.attack);
        ReadNonNegative(ctx, *it, "decay", e.decay);
        ReadNonNegative(ctx, *it, "release", e.release);
        if (json_fields::Optional(ctx, *it, "sustain", e.sustain) && !(e.sustain >= 0 && e.sustain <= 1)) {
            FieldScope fs(ctx, "sustain");
            ctx.Fail("a sustain level lies between 0 and 1");
        }
    }
    // Applied outside the block above, so the defaults and an explicit 0 are raised too.
    e.attack = std::max(e.attack, MIN_EDGE_SECONDS);
    e.release = std::max(e.release, MIN_EDGE_SECONDS);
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

bool MidiKeyFromName(const std::string& s, int& key) {
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (s.size() < 2 || s[0] < 'A' || s[0] > 'G') return false;
    // Semitones above C, as octaves change at C. A flat or sharp may leave 0..11 and still comes
    // out right: Cb4 is 60 - 1 = 59.
    int semi = semitones[s[0] - 'A'];
    std::size_t i = 1;
    if (s[i] == '#') semi += 1, ++i;
    else if (s[i] == 'b') semi -= 1, ++i;
    if (i >= s.size()) return false;
    bool negative = s[i] == '-';
    if (negative) ++i;
    if (i >= s.size() || s.size() - i > 2) return false;
    int octave = 0;
    for (; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        octave = octave * 10 + (s[i] - '0');
    }
    if (negative) octave = -octave;
    // C4 is 12 * 5 + 0 = 60 and C-1 is 0; G9 is the top at 127, so C10 (132) is refused.
    key = 12 * (octave + 1) + semi;
    return key >= 0 && key <= 127;
}

// Key 69 is A4 at 440 Hz, and every 12 keys double it: 81 gives 880.
float MidiKeyFrequency(int key) { return 440.0f * std::pow(2.0f, static_cast<float>(key - 69) / 12.0f); }

}  // namespace salto
