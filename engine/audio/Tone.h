#pragma once
// What the synthesiser and the music charts share: wave shapes, note envelopes and note names,
// with their content readers (errors name the file and the field through LoadContext).
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/Reflect.h"

namespace salto {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Every note and layer fades in and out over at least this long, so no edge of a synthesised
// sound steps from silence to a full sample (a click).
inline constexpr float MIN_EDGE_SECONDS = 0.002f;

struct Envelope {
    float attack = 0.005f, decay = 0, sustain = 1, release = 0.01f;

    // Level at t seconds into a note of `duration`: attack and decay from the start, then the
    // sustain level, then a release that ends exactly at the note's end.
    float At(float t, float duration) const;

private:
    float Ads(float t) const;
};

Wave ReadWave(LoadContext& ctx, const nlohmann::json& parent);
Envelope ReadEnvelope(LoadContext& ctx, const nlohmann::json& parent);
// An optional number field that must not be negative.
void ReadNonNegative(LoadContext& ctx, const nlohmann::json& j, const char* name, float& v);

// Note name to MIDI key: C4 (middle C) is 60, A4 (440 Hz) 69; "#" and "b" alter, octaves may be
// negative ("C-1" is 0). False for anything else or a key outside 0..127.
bool MidiKeyFromName(const std::string& name, int& key);
float MidiKeyFrequency(int key);

}  // namespace salto
