#pragma once
// Renders sound recipes (content JSON) into mono clips. A recipe has either "layers" (a sound
// effect) or "music" (one loop of a tune); "gain" (default 1) scales the result, which is then
// clipped to [-1, 1].
//
// Effect:  { "layers": [ { "wave": "sine" | "square" | "triangle" | "saw" | "noise",
//                          "frequency": 880,           Hz, not for noise
//                          "frequencyEnd": 440,        optional: linear glide over the layer
//                          "start": 0, "duration": 0.3,   seconds
//                          "volume": 0.5,              default 1
//                          "seed": 1,                  noise only, default 1: same recipe, same sound
//                          "envelope": { "attack": 0.01, "decay": 0.05, "sustain": 0.6,
//                                        "release": 0.1 } } ],
//            "length": 0.5 }                           optional: at least the end of the last layer
// Music:   { "music": { "tempo": 120,                  beats per minute
//                       "voices": [ { "wave": "triangle", "volume": 0.3, "envelope": { ... },
//                                     "notes": [ ["C4", 1], ["E4", 0.5], ["-", 0.5] ] } ] } }
//          Notes are [pitch, beats]; a pitch is a note name (C4 = middle C, A4 = 440 Hz, with # or
//          b) or "-" for a rest. The loop lasts as long as the longest voice; shorter voices fall
//          silent for the rest of it.
// Envelopes: attack and decay from the note's start, then the sustain level, then a release
// ending at the note's end. Defaults: attack 0.005, decay 0, sustain 1, release 0.01.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace salto {

class AudioClip;

class AudioSynthesizer {
public:
    static constexpr float MAX_SECONDS = 600;  // a typo must not allocate gigabytes

    // Throws ContentError naming `file` and the field.
    static std::shared_ptr<AudioClip> Render(const nlohmann::json& recipe, const std::string& file);
};

}  // namespace salto
