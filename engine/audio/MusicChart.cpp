/*
 * Turns the "music" JSON object into a MusicChart, checking values on the way in so that the
 * renderers can work from them directly. MusicChart::Read takes the tempo first, because ReadVoice
 * needs the seconds per beat to bound each voice's length. ReadVoice then lays the notes end to
 * end, turning a list of lengths into start times in beats. Errors go through ctx.Fail, and the
 * code after each call relies on it not returning; the FieldScope objects alive at that moment
 * give the error its path.
 */
#include "engine/audio/MusicChart.h"

#include <algorithm>

#include "engine/assets/JsonFields.h"

namespace salto {

using json_fields::Index;
using FieldScope = json_fields::Scope;

const DrumName DRUM_NAMES[] = {
    {"kick", 36},       {"kick2", 35},    {"rim", 37},          {"snare", 38},      {"clap", 39},
    {"snare2", 40},     {"tomlow", 45},   {"tommid", 47},       {"tomhigh", 50},    {"hat", 42},
    {"pedalhat", 44},   {"openhat", 46},  {"crash", 49},        {"ride", 51},       {"ridebell", 53},
    {"tambourine", 54}, {"splash", 55},   {"cowbell", 56},      {"bongohigh", 60},  {"bongolow", 61},
    {"congahigh", 62},  {"conga", 63},    {"congalow", 64},     {"cabasa", 69},     {"shaker", 70},
    {"claves", 75},     {"woodblock", 76}, {"woodblocklow", 77}, {"triangle", 81},  {"triangleshort", 80},
};
const int DRUM_NAME_COUNT = static_cast<int>(sizeof(DRUM_NAMES) / sizeof(DRUM_NAMES[0]));

namespace {

// Drum names win over note names. The two cannot clash, since the table is all lower case and
// MidiKeyFromName wants a capital A to G: "snare" gives 38 from the table, while "D2" falls
// through and gives 38 as a note. On false, `key` may hold an out-of-range value.
bool DrumKey(const std::string& name, int& key) {
    for (int i = 0; i < DRUM_NAME_COUNT; ++i)
        if (name == DRUM_NAMES[i].name) {
            key = DRUM_NAMES[i].key;
            return true;
        }
    return MidiKeyFromName(name, key);
}

int ReadVelocity(LoadContext& ctx, const nlohmann::json& j) {
    // The type test comes first so that get<int>() is not reached for a string or a fraction; 80.0
    // is refused too, being a float in JSON.
    if (!j.is_number_integer() || j.get<int>() < 1 || j.get<int>() > 127) ctx.Fail("a velocity is a whole number from 1 to 127");
    return j.get<int>();
}

ChartVoice ReadVoice(LoadContext& ctx, const nlohmann::json& vj, double secondsPerBeat, double maxSeconds) {
    if (!vj.is_object()) ctx.Fail("expected a voice object, found " + detail::TypeOf(vj));
    json_fields::CheckKeys(ctx, vj, {"instrument", "drums", "wave", "envelope", "volume", "pan", "velocity", "notes"});
    ChartVoice v;
    bool drums = false;
    json_fields::Optional(ctx, vj, "drums", drums);
    if (drums && vj.contains("instrument")) ctx.Fail("a voice plays either an \"instrument\" or the \"drums\"");
    if (drums) {
        v.kind = ChartVoice::Kind::Drums;
        if (vj.contains("pan")) {
            FieldScope f(ctx, "pan");
            ctx.Fail("the drums share one channel and are placed by the kit; they take no pan");
        }
    } else if (vj.contains("instrument")) {
        v.kind = ChartVoice::Kind::Instrument;
        json_fields::Read(ctx, vj, "instrument", v.program);
        if (v.program < 0 || v.program > 127) {
            FieldScope f(ctx, "instrument");
            ctx.Fail("a General MIDI program lies between 0 and 127");
        }
    }
    // A wave given in the recipe wins for every kind of voice. Without one, a synth voice is an
    // error because it has no other sound, drums fall back to noise, and an instrument keeps the
    // triangle set in ChartVoice.
    if (vj.contains("wave")) v.wave = ReadWave(ctx, vj);
    else if (v.kind == ChartVoice::Kind::Synth) json_fields::Required(ctx, vj, "wave");
    else if (drums) v.wave = Wave::Noise;
    v.envelope = ReadEnvelope(ctx, vj);
    ReadNonNegative(ctx, vj, "volume", v.volume);
    if (v.volume > 1) {
        FieldScope f(ctx, "volume");
        ctx.Fail("a voice's volume lies between 0 and 1");
    }
    // Written as a negated range so that a NaN would be refused as well; the tempo and note length
    // tests do the same.
    if (json_fields::Optional(ctx, vj, "pan", v.pan) && !(v.pan >= -1 && v.pan <= 1)) {
        FieldScope f(ctx, "pan");
        ctx.Fail("a pan lies between -1 (left) and 1 (right)");
    }
    int velocity = 100;
    if (auto it = vj.find("velocity"); it != vj.end()) {
        FieldScope f(ctx, "velocity");
        velocity = ReadVelocity(ctx, *it);
    }

    const nlohmann::json& notes = json_fields::Required(ctx, vj, "notes");
    FieldScope fn(ctx, "notes");
    if (!notes.is_array() || notes.empty()) ctx.Fail("expected a non-empty list of notes");
    // Running position in beats. With [["C4", 1], ["E4", 0.5, 80], ["-", 0.5]], C4 starts at 0 and
    // E4 at 1, the rest adds no note, and the voice ends up 2 beats long with two notes.
    double beats = 0;
    for (std::size_t n = 0; n < notes.size(); ++n) {
        FieldScope fk(ctx, Index(n));
        const nlohmann::json& nj = notes[n];
        if (!nj.is_array() || nj.size() < 2 || nj.size() > 3 || !nj[0].is_string() || !nj[1].is_number())
            ctx.Fail("expected a note [\"C4\", beats] or [\"C4\", beats, velocity], or a rest [\"-\", beats]");
        double length = nj[1].get<double>();
        if (!(length > 0)) ctx.Fail("a note lasts more than 0 beats");
        std::string pitch = nj[0].get<std::string>();
        if (pitch != "-") {
            ChartNote note;
            bool known = drums ? DrumKey(pitch, note.key) : MidiKeyFromName(pitch, note.key);
            if (!known)
                ctx.Fail(drums ? "unknown drum '" + pitch + "' (expected a drum name such as kick, snare or hat, or a note name)"
                               : "unknown pitch '" + pitch + "' (expected e.g. C4, F#3, Bb5 or -)");
            note.startBeats = beats;
            note.beats = length;
            // A third element overrides the voice's velocity for this note alone; the next note
            // goes back to the voice's own.
            note.velocity = nj.size() == 3 ? ReadVelocity(ctx, nj[2]) : velocity;
            v.notes.push_back(note);
        }
        beats += length;
        // Checked after every note, so the error names the entry that crosses the limit. At tempo
        // 120 a beat is 0.5 s, so a limit of 600 s is passed just beyond 1200 beats.
        if (beats * secondsPerBeat > maxSeconds)
            ctx.Fail("the music would last " + std::to_string(beats * secondsPerBeat) + " s; recipes are limited to " +
                     std::to_string(static_cast<int>(maxSeconds)) + " s");
    }
    v.beats = beats;  // a trailing rest counts too
    return v;
}

}  // namespace

double MusicChart::lengthBeats() const {
    double end = 0;
    for (const ChartVoice& v : voices) end = std::max(end, v.beats);
    return end;
}

bool MusicChart::usesSoundFont() const {
    return std::any_of(voices.begin(), voices.end(), [](const ChartVoice& v) { return v.kind != ChartVoice::Kind::Synth; });
}

MusicChart MusicChart::Read(LoadContext& ctx, const nlohmann::json& mj, double maxSeconds) {
    FieldScope f(ctx, "music");
    if (!mj.is_object()) ctx.Fail("expected a music object, found " + detail::TypeOf(mj));
    json_fields::CheckKeys(ctx, mj, {"tempo", "loop", "voices"});
    MusicChart chart;
    float tempo = 0;
    json_fields::Read(ctx, mj, "tempo", tempo);
    if (!(tempo > 0)) {
        FieldScope ft(ctx, "tempo");
        ctx.Fail("a tempo must be above 0 beats per minute");
    }
    // Must be set before the voices are read, as secondsPerBeat() divides by it below; the test
    // above keeps that division away from zero.
    chart.tempo = tempo;
    json_fields::Optional(ctx, mj, "loop", chart.loop);
    const nlohmann::json& voices = json_fields::Required(ctx, mj, "voices");
    FieldScope fv(ctx, "voices");
    if (!voices.is_array() || voices.empty()) ctx.Fail("expected a non-empty list of voices");
    // Counts instrument voices only: drums share the percussion channel and synth voices use none.
    // SoundFontRenderer hands out channels without a check of its own, so this limit is what keeps
    // its numbers within 0 to 15.
    int channels = 0;
    for (std::size_t i = 0; i < voices.size(); ++i) {
        FieldScope fi(ctx, Index(i));
        chart.voices.push_back(ReadVoice(ctx, voices[i], chart.secondsPerBeat(), maxSeconds));
        if (chart.voices.back().kind == ChartVoice::Kind::Instrument && ++channels > MAX_SOUNDFONT_VOICES)
            ctx.Fail("a chart plays at most " + std::to_string(MAX_SOUNDFONT_VOICES) + " instrument voices");
    }
    return chart;
}

}  // namespace salto
