/*
 * Renders sound recipes written as JSON and measures the result instead of comparing it with
 * stored audio. Sign changes give the pitch, RMS the level, and single samples the envelope and
 * the edges. The measuring helpers take seconds and read one sample per frame, so a stereo clip
 * goes through Left first. Most windows stay a little inside a note, because the fades at its
 * edges would disturb the reading. The last test feeds in faulty recipes and checks the text of
 * the error.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/ContentError.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynthesizer.h"
#include "engine/audio/Tone.h"

using namespace salto;

namespace {

// The recipe must be well-formed JSON, since parse throws its own exception type. The path passed
// on is the one that error messages have to begin with.
std::shared_ptr<AudioClip> Render(const char* recipe) {
    return AudioSynthesizer::Render(nlohmann::json::parse(recipe), "sounds/test.json");
}

// Rounds down, so windows are half open: At(0.5) is 24000, the first sample after the first half
// second.
std::size_t At(double seconds) { return static_cast<std::size_t>(seconds * AudioClip::SAMPLE_RATE); }

// The left side of a stereo clip, as a mono clip.
std::shared_ptr<AudioClip> Left(const AudioClip& c) {
    // Reads every second sample and so expects exactly two channels.
    std::vector<float> l(c.frames());
    for (std::size_t f = 0; f < l.size(); ++f) l[f] = c.samples()[2 * f];
    return std::make_shared<AudioClip>(c.name(), 1, std::move(l));
}

// Sign changes between two times: twice the frequency of a plain tone per second.
int Crossings(const AudioClip& c, double from, double to) {
    int n = 0;
    // Starts one sample late because each sample is compared with the one before. Zero counts as
    // positive. A 1000 Hz sine over 0.3 s has 300 cycles with two changes each, hence 600.
    for (std::size_t i = At(from) + 1; i < At(to); ++i) n += (c.samples()[i - 1] < 0) != (c.samples()[i] < 0);
    return n;
}

// Root mean square level: 0.707 for a full-scale sine, the amplitude itself for a square wave. The
// window must span at least one sample, or the division is by zero.
float Rms(const AudioClip& c, double from, double to) {
    double sum = 0;
    for (std::size_t i = At(from); i < At(to); ++i) sum += c.samples()[i] * c.samples()[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(At(to) - At(from))));
}

}  // namespace

TEST(AudioSynthesizerTest, EffectLayersSetTheLengthAndSoundWhereTheyPlay) {
    auto clip = Render(R"({"layers": [
        {"wave": "sine", "frequency": 1000, "duration": 0.5},
        {"wave": "noise", "start": 0.5, "duration": 0.25, "volume": 0.5}]})");
    EXPECT_EQ(clip->channels(), 1);
    // The length comes from the layer that ends last, 0.5 + 0.25 s.
    EXPECT_EQ(clip->frames(), At(0.75));
    EXPECT_NEAR(Crossings(*clip, 0.1, 0.4), 600, 2);
    EXPECT_NEAR(Rms(*clip, 0.1, 0.4), 0.707f, 0.01f);
    EXPECT_GT(Rms(*clip, 0.55, 0.7), 0.2f);

    auto padded = Render(R"({"length": 1.0, "layers": [{"wave": "saw", "frequency": 200, "duration": 0.5, "volume": 0.5}]})");
    EXPECT_EQ(padded->frames(), At(1.0));
    // A length beyond the last layer is filled with exact zeros, not with a faint tail.
    EXPECT_EQ(Rms(*padded, 0.5, 1.0), 0.0f);
    for (float s : padded->samples()) ASSERT_LE(std::fabs(s), 0.5f + 1e-6f);

    auto again = Render(R"({"layers": [{"wave": "sine", "frequency": 1000, "duration": 0.5},
        {"wave": "noise", "start": 0.5, "duration": 0.25, "volume": 0.5}]})");
    EXPECT_EQ(again->samples(), clip->samples()) << "noise is seeded: the same recipe, the same sound";
}

TEST(AudioSynthesizerTest, GlidesAndEnvelopesShapeTheTone) {
    // The frequency rises in a straight line, 200 Hz per tenth of a second. A glide by equal
    // ratios would give about 211 crossings in the first window, outside the tolerance.
    auto glide = Render(R"({"layers": [{"wave": "sine", "frequency": 1000, "frequencyEnd": 3000, "duration": 1}]})");
    EXPECT_NEAR(Crossings(*glide, 0.0, 0.1), 220, 3);  // mean 1100 Hz over the first tenth
    EXPECT_NEAR(Crossings(*glide, 0.9, 1.0), 580, 3);  // mean 2900 Hz over the last

    auto shaped = Render(R"({"layers": [{"wave": "square", "frequency": 100, "duration": 1,
        "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.2}}]})");
    // A square wave has a constant magnitude, so the absolute value of one sample is the envelope
    // at that time. Half way through the attack it is 0.5, half way through the decay from 1 to
    // 0.5 it is 0.75. The release takes the last 0.2 s of the duration rather than adding to it,
    // so at 0.9 s half of the sustain level is left.
    auto level = [&](double t) { return std::fabs(shaped->samples()[At(t)]); };
    EXPECT_NEAR(level(0.05), 0.5f, 0.01f);
    EXPECT_NEAR(level(0.15), 0.75f, 0.01f);
    EXPECT_NEAR(level(0.5), 0.5f, 0.01f);
    EXPECT_NEAR(level(0.9), 0.25f, 0.01f);
    EXPECT_LT(std::fabs(shaped->samples().back()), 0.01f) << "the release ends in silence";
}

TEST(AudioSynthesizerTest, MusicLastsItsLongestVoiceAndRestsAreSilent) {
    auto music = Render(R"({"music": {"tempo": 120, "voices": [
        {"wave": "sine", "volume": 0.5, "notes": [["A4", 1], ["-", 1], ["A5", 2]]},
        {"wave": "triangle", "volume": 0.3, "notes": [["C#4", 0.5], ["Bb3", 0.5]]}]}})");
    ASSERT_EQ(music->channels(), 2) << "music is stereo, with or without a soundfont";
    auto left = Left(*music);
    EXPECT_EQ(left->frames(), At(2.0));  // 4 beats at 120 per minute
    // The rest is the second beat, 0.5 to 1.0 s. The other voice ended after one beat, so a note
    // ringing on past its own length would be caught here.
    EXPECT_EQ(Rms(*left, 0.52, 0.98), 0.0f);
    // 0.8 s * 880 Hz * 2 changes per cycle = 1408.
    EXPECT_NEAR(Crossings(*left, 1.1, 1.9), 1408, 3);  // A5 alone: 880 Hz
    EXPECT_GT(Rms(*left, 0.05, 0.45), 0.15f);
}

// Placement, dynamics and the fallback drum kit: what the synthesiser does with what a chart
// asks of the soundfont.
TEST(AudioSynthesizerTest, PanVelocityAndDrumsShapeTheFallback) {
    auto placed = Render(R"({"layers": [{"wave": "sine", "frequency": 500, "duration": 0.5, "pan": -1},
        {"wave": "sine", "frequency": 500, "duration": 0.5, "start": 0.5, "pan": 0.5}]})");
    // Effects are mono, as in the first test, until a layer asks for a pan.
    ASSERT_EQ(placed->channels(), 2);
    auto side = [&](double from, double to, int channel) {
        double sum = 0;
        for (std::size_t f = At(from); f < At(to); ++f) sum += std::pow(placed->samples()[2 * f + channel], 2.0f);
        return std::sqrt(sum / static_cast<double>(At(to) - At(from)));
    };
    // A centred full-scale sine measures 0.707, so more than 0.9 means that a hard pan also raises
    // the gain on its side. Equal-power panning with a gain of 1 in the centre would reach 1.0
    // here, and at pan 0.5 a ratio between the sides of about 2.4.
    EXPECT_GT(side(0.1, 0.4, 0), 0.9);
    EXPECT_LT(side(0.1, 0.4, 1), 1e-6) << "hard left is silent on the right";
    EXPECT_GT(side(0.6, 0.9, 1), 2.0 * side(0.6, 0.9, 0));

    // At tempo 60 a beat is one second, so beats read as seconds below. The third entry of the
    // second note replaces the voice's velocity of 120 with 60. The drum voice rests for two beats
    // to stay clear of both notes.
    auto dynamics = Left(*Render(R"({"music": {"tempo": 60, "voices": [
        {"instrument": 0, "wave": "sine", "velocity": 120, "notes": [["A4", 1], ["A4", 1, 60]]},
        {"drums": true, "notes": [["-", 2], ["kick", 1], ["hat", 1]]}]}})"));
    // Half the velocity must give less than a third of the level, so loudness has to fall faster
    // than in proportion, which would make it just twice as quiet.
    EXPECT_GT(Rms(*dynamics, 0.1, 0.9), 3.0f * Rms(*dynamics, 1.1, 1.9)) << "a softer stroke sounds softer";
    EXPECT_GT(Rms(*dynamics, 2.0, 2.15), 0.05f) << "the kick sounds without a soundfont";
    EXPECT_GT(Rms(*dynamics, 3.0, 3.03), 0.02f) << "and so does the hat";
}

TEST(AudioSynthesizerTest, EveryEdgeFadesSoNothingClicks) {
    // An attack and release of 0 still fade over MIN_EDGE_SECONDS.
    auto hard = Render(R"({"layers": [{"wave": "square", "frequency": 100, "duration": 0.2,
        "envelope": {"attack": 0, "release": 0}}]})");
    const auto& s = hard->samples();
    // What a straight fade from 0 to 1 over MIN_EDGE_SECONDS moves per sample. Just the outermost
    // samples are held to it, because a square wave jumps by its full height in between.
    const float edgeStep = 1.0f / (MIN_EDGE_SECONDS * AudioClip::SAMPLE_RATE);
    EXPECT_LE(std::fabs(s.front()), edgeStep + 1e-6f);
    EXPECT_LE(std::fabs(s.back()), edgeStep + 1e-6f);
    EXPECT_LE(std::fabs(s[1] - s[0]), edgeStep + 1e-6f);
}

TEST(AudioSynthesizerTest, BadRecipesNameTheFileAndTheField) {
    struct Case {
        const char* recipe;
        // Where the mistake is, as a path with list indices. A fault of the recipe as a whole has
        // no such path, so that case repeats the file name.
        const char* field;
        const char* message;
    } cases[] = {
        {R"({"layers": [{"wave": "pulse", "frequency": 1, "duration": 1}]})", "layers[0].wave", "unknown wave 'pulse'"},
        {R"({"layers": [{"wave": "sine", "frequency": 440}]})", "layers[0].duration", "required field is missing"},
        {R"({"layers": [{"wave": "sine", "frequency": 0, "duration": 1}]})", "layers[0].frequency", "above 0"},
        {R"({"layers": [{"wave": "noise", "frequency": 50, "duration": 1}]})", "layers[0].frequency", "no frequency"},
        {R"({"layers": [{"wave": "sine", "frequency": 440, "duration": 1000}]})", "layers[0]", "limited to 600 s"},
        {R"({"layers": [{"wave": "sine", "frequency": 440, "duration": 1, "envelope": {"sustain": 2}}]})",
         "layers[0].envelope.sustain", "between 0 and 1"},
        {R"({"layers": [{"wave": "sine", "frequency": 440, "duration": 1, "pan": 2}]})", "layers[0].pan", "between -1"},
        {R"({"layers": [{"wave": "sine", "frequency": 440, "duration": 1, "gain": 2}]})", "layers[0].gain", "unknown field"},
        {R"({"length": 1})", "sounds/test.json", "\"layers\", \"music\" or both"},
        {R"({"layers": [{"wave": "sine", "frequency": 440, "duration": 1}], "music": {"tempo": 90, "voices": [
            {"wave": "sine", "notes": [["C4", 1]]}]}})", "layers", "a looping chart plays alone"},
        {R"({"music": {"tempo": 90, "voices": [{"instrument": 128, "notes": [["C4", 1]]}]}})",
         "music.voices[0].instrument", "between 0 and 127"},
        {R"({"music": {"tempo": 90, "voices": [{"drums": true, "notes": [["gong", 1]]}]}})",
         "music.voices[0].notes[0]", "unknown drum 'gong'"},
        {R"({"music": {"tempo": 90, "voices": [{"drums": true, "pan": 1, "notes": [["kick", 1]]}]}})",
         "music.voices[0].pan", "take no pan"},
        {R"({"music": {"tempo": 90, "voices": [{"instrument": 1, "notes": [["C4", 1, 0]]}]}})",
         "music.voices[0].notes[0]", "velocity"},
        {R"({"music": {"tempo": 90, "voices": [{"notes": [["C4", 1]]}]}})", "music.voices[0].wave", "missing"},
        {R"({"music": {"tempo": 0, "voices": []}})", "music.tempo", "above 0"},
        {R"({"music": {"tempo": 90, "voices": [{"wave": "sine", "notes": [["H4", 1]]}]}})", "music.voices[0].notes[0]",
         "unknown pitch 'H4'"},
        {R"({"music": {"tempo": 90, "voices": [{"wave": "sine", "notes": [["C4", 0]]}]}})", "music.voices[0].notes[0]",
         "more than 0 beats"},
        {R"({"music": {"tempo": 90, "voices": [{"wave": "sine", "notes": ["C4"]}]}})", "music.voices[0].notes[0]",
         "[\"C4\", beats]"},
    };
    for (const Case& c : cases) {
        try {
            Render(c.recipe);
            // Reached when Render did not throw. The failure is not fatal, so the remaining
            // recipes are still tried.
            ADD_FAILURE() << "accepted: " << c.recipe;
        } catch (const ContentError& e) {
            std::string m = e.what();
            // rfind with position 0 can match at the start alone, so this asks whether the message
            // begins with the file name.
            EXPECT_EQ(m.rfind("sounds/test.json", 0), 0u) << m;
            EXPECT_NE(m.find(c.field), std::string::npos) << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << m;
        }
    }
}
