#pragma once
// A sound recipe (content JSON): synthesised "layers" (an effect), a "music" note chart (a loop,
// or with "loop": false a one-shot), or both when the chart is a one-shot. Read and checked here;
// rendered by AudioSynthesizer and SoundFontRenderer; levelled afterwards by Loudness (the recipe
// sets no level of its own).
//
//   { "layers": [ { "wave": "sine" | "square" | "triangle" | "saw" | "noise",
//                   "frequency": 880,           Hz, not for noise
//                   "frequencyEnd": 440,        optional: linear glide over the layer
//                   "start": 0, "duration": 0.3,   seconds
//                   "volume": 0.5,              default 1
//                   "pan": 0.4,                 -1 (left) .. 1 (right), default 0
//                   "seed": 1,                  noise only, default 1: same recipe, same sound
//                   "envelope": { "attack": 0.01, "decay": 0.05, "sustain": 0.6,
//                                 "release": 0.1 } } ],
//     "length": 0.5,                            optional: at least the end of the last layer
//     "music": { ... } }                        a note chart, see MusicChart.h
//
// Envelopes: attack and decay from the note's start, then the sustain level, then a release
// ending at the note's end. Defaults: attack 0.005, decay 0, sustain 1, release 0.01; attack and
// release last at least MIN_EDGE_SECONDS.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/MusicChart.h"
#include "engine/audio/Tone.h"

namespace salto {

struct ToneLayer {
    Wave wave = Wave::Sine;
    float frequency = 440, frequencyEnd = 440;
    float start = 0, duration = 0, volume = 1, pan = 0;
    std::uint32_t seed = 1;
    Envelope envelope;
};

struct SoundRecipe {
    static constexpr float MAX_SECONDS = 600;  // a typo must not allocate gigabytes

    std::vector<ToneLayer> layers;
    std::optional<MusicChart> chart;
    double length = 0;  // seconds: the end of the last layer, the chart or "length"

    bool isLoop() const { return chart && chart->loop; }
    bool stereo() const;  // a chart, or any layer placed off centre

    // Throws ContentError naming `file` and the field.
    static SoundRecipe Read(const nlohmann::json& recipe, const std::string& file);
};

}  // namespace salto
