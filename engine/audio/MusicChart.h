#pragma once
// A note chart: the "music" part of a sound recipe (see AudioSynthesizer.h for the whole format).
// Read once from content; rendered either by SoundFontRenderer (real instruments from a General
// MIDI soundfont) or, without a soundfont, by AudioSynthesizer from each voice's fallback wave.
//
//   "music": { "tempo": 120,                 beats per minute
//              "loop": true,                 default true; false: a one-shot whose tail rings out
//              "voices": [ {
//                  "instrument": 0,          General MIDI program 0..127 (0 = grand piano), or
//                  "drums": true,            the General MIDI percussion kit: pitches are drum names
//                  "wave": "triangle",       the synthesiser's sound (fallback); default triangle
//                  "envelope": { ... },      the synthesiser's note envelope
//                  "volume": 0.3,            0..1, default 1
//                  "pan": -0.3,              -1 (left) .. 1 (right), default 0; not for drums
//                  "velocity": 100,          1..127, default 100: how hard the notes are struck
//                  "notes": [ ["C4", 1], ["E4", 0.5, 80], ["-", 0.5] ] } ] }
//
// A note is [pitch, beats] or [pitch, beats, velocity]; "-" rests. Drum pitches are names from
// DRUM_NAMES or note names (General MIDI percussion keys). The chart lasts as long as its longest
// voice; shorter voices fall silent for the rest of it.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/audio/Tone.h"

namespace salto {

struct DrumName {
    const char* name;
    int key;  // General MIDI percussion key
};
extern const DrumName DRUM_NAMES[];
extern const int DRUM_NAME_COUNT;

struct ChartNote {
    int key = 60;            // MIDI key
    double startBeats = 0;   // from the chart's start
    double beats = 1;
    int velocity = 100;
};

struct ChartVoice {
    enum class Kind { Synth, Instrument, Drums };
    Kind kind = Kind::Synth;
    int program = 0;  // General MIDI program, for Kind::Instrument
    Wave wave = Wave::Triangle;
    Envelope envelope;
    float volume = 1;
    float pan = 0;
    std::vector<ChartNote> notes;
    double beats = 0;  // the voice's length, rests included
};

struct MusicChart {
    static constexpr int MAX_SOUNDFONT_VOICES = 15;  // MIDI channels besides the percussion channel

    double tempo = 120;
    bool loop = true;
    std::vector<ChartVoice> voices;

    double secondsPerBeat() const { return 60.0 / tempo; }
    double lengthBeats() const;
    double lengthSeconds() const { return lengthBeats() * secondsPerBeat(); }
    bool usesSoundFont() const;

    // Reads the "music" object; fails through ctx naming the field. `maxSeconds` bounds the length.
    static MusicChart Read(LoadContext& ctx, const nlohmann::json& music, double maxSeconds);
};

}  // namespace salto
