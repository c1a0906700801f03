/*
 * Renders charts through SoundFontRenderer straight into sample buffers, without the clip factory
 * or its cache, and checks loops, panning, repeatability and the refusal of a bad file.
 * RenderChart turns JSON into a recipe, sizes a stereo buffer from the recipe's length and has the
 * chart added to it; Energy then compares stretches of the result. The loudness test needs no
 * soundfont: it builds sine waves, normalises them in place and measures them again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynthesizer.h"
#include "engine/audio/ClipFactory.h"
#include "engine/audio/Loudness.h"
#include "engine/audio/SoundFontRenderer.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundFontTestSupport.h"

using namespace salto;

namespace {

constexpr std::size_t SR = AudioClip::SAMPLE_RATE;

// The buffer starts as silence and holds left and right samples in turn. Rounding happens before
// the doubling, so the size is always a whole number of stereo frames. A caller that passes
// `error` gets the message to judge for itself; otherwise an error fails the test here. The JSON
// must describe music, because the recipe's chart is dereferenced unchecked.
std::vector<float> RenderChart(const char* json, std::string* error = nullptr) {
    SoundRecipe recipe = SoundRecipe::Read(nlohmann::json::parse(json), "sounds/test.json");
    std::vector<float> out(static_cast<std::size_t>(std::lround(recipe.length * SR)) * 2, 0.0f);
    std::string err = SoundFontRenderer::AddChart(*recipe.chart, test::InstalledSoundFont(), out);
    if (error) *error = err;
    else EXPECT_EQ(err, "");
    return out;
}

// Sum of squared samples of one channel between two times in seconds. Channel 0 is the left one. A
// range that runs past the end of the buffer is cut short there.
double Energy(const std::vector<float>& s, int channel, double from, double to) {
    double sum = 0;
    for (auto f = static_cast<std::size_t>(from * SR); f < static_cast<std::size_t>(to * SR) && 2 * f < s.size(); ++f)
        sum += s[2 * f + channel] * s[2 * f + channel];
    return sum;
}

// A loop whose last bar rings across its end: a sustained chord struck just before the seam.
constexpr const char* RINGING_LOOP = R"({"music": {"tempo": 120, "voices": [
    {"instrument": 0, "notes": [["-", 1], ["C4", 1], ["E4", 1], ["G4", 0.75], ["C5", 0.25]]},
    {"instrument": 48, "pan": -0.5, "notes": [["-", 2], ["E3", 2]]},
    {"drums": true, "notes": [["kick", 1], ["snare", 1], ["kick", 1], ["crash", 1]]}]}})";

}  // namespace

TEST(SoundFontRendererTest, ALoopsTailWrapsOntoItsStartSoTheSeamIsInaudible) {
    auto loop = RenderChart(RINGING_LOOP);
    // Four beats at tempo 120 are 2 s, so the size is 2 seconds times 2 channels times SR.
    ASSERT_EQ(loop.size(), 2 * 2 * SR) << "a loop lasts exactly its beats";
    test::ExpectSeamlessLoop(loop, 2);
    // The first beat is a rest for the piano and strings, yet the crash and the chord struck at
    // the end ring on into it, as they would when the loop comes round.
    auto unwrapped = RenderChart(R"({"music": {"tempo": 120, "loop": false, "voices": [
        {"instrument": 0, "notes": [["-", 1], ["C4", 1], ["E4", 1], ["G4", 0.75], ["C5", 0.25]]},
        {"instrument": 48, "pan": -0.5, "notes": [["-", 2], ["E3", 2]]},
        {"drums": true, "notes": [["kick", 1], ["snare", 1], ["kick", 1], ["crash", 1]]}]}})");
    EXPECT_GT(unwrapped.size(), loop.size()) << "a one-shot keeps its tail";
    // The first beat lasts 0.5 s, so this window lies inside the rest and well after the kick
    // struck at 0. What the loop has here beyond the one-shot is the wrapped tail of the crash
    // from 1.5 s and of the C5 from 1.875 s.
    EXPECT_GT(Energy(loop, 0, 0.3, 0.49), 2.0 * Energy(unwrapped, 0, 0.3, 0.49));
}

TEST(SoundFontRendererTest, RendersAreStereoAndRepeatable) {
    auto hardLeft = RenderChart(R"({"music": {"tempo": 120, "voices": [
        {"instrument": 24, "pan": -1, "notes": [["C4", 1], ["G4", 1]]}]}})");
    // Hard left is tested as a ratio, not as silence on the right: some sound may remain there.
    EXPECT_GT(Energy(hardLeft, 0, 0, 1), 20 * Energy(hardLeft, 1, 0, 1)) << "placed to the left";
    // Rendered in the same process right after the first, so any voice or effect state left over
    // would show up as different samples.
    auto again = RenderChart(R"({"music": {"tempo": 120, "voices": [
        {"instrument": 24, "pan": -1, "notes": [["C4", 1], ["G4", 1]]}]}})");
    EXPECT_EQ(again, hardLeft) << "the same chart renders to the same samples, whatever came before";
}

TEST(SoundFontRendererTest, AFileThatIsNoSoundFontIsRefused) {
    std::vector<float> out(96000, 0.0f);
    SoundRecipe recipe = SoundRecipe::Read(nlohmann::json::parse(RINGING_LOOP), "sounds/test.json");
    // Failure is reported through the returned text, not by throwing.
    std::string err = SoundFontRenderer::AddChart(*recipe.chart, SALTO_CONTENT_DIR "/audio/coin.json", out);
    EXPECT_NE(err.find("cannot load the soundfont"), std::string::npos) << err;
    EXPECT_FALSE(SoundFontRenderer::IsSoundFont(SALTO_CONTENT_DIR "/audio/coin.json"));
    SoundFontRenderer::Release();
}

TEST(LoudnessTest, ClipsAreLevelledToTheirTargetUnderTheCeiling) {
    struct Case {
        const char* what;
        ClipKind kind;
        double seconds, hz, amplitude;
        double clickEvery;  // > 0: add a full-scale click this often, a peak far above the rest
    } cases[] = {
        {"quiet music", ClipKind::Music, 6, 440, 0.01, 0},
        {"loud music with spikes", ClipKind::Music, 6, 220, 0.5, 0.25},
        {"short effect", ClipKind::Effect, 0.05, 1000, 0.1, 0},
        {"effect with one spike", ClipKind::Effect, 0.6, 150, 0.05, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto frames = static_cast<std::size_t>(c.seconds * SR);
        // Even 0.05 s has to reach its target, although that is shorter than the 400 ms blocks
        // LUFS is normally measured in.
        std::vector<float> s(frames * 2);
        for (std::size_t f = 0; f < frames; ++f) {
            float v = static_cast<float>(c.amplitude * std::sin(2 * M_PI * c.hz * static_cast<double>(f) / SR));
            // The clicks sit 100 frames into each interval: 6 s with one every 0.25 s gives 24 of
            // them. At 1.0 a click is twenty times the 0.05 sine of the last case, so a gain
            // chosen from loudness alone says nothing about the peak.
            if (c.clickEvery > 0 && f % static_cast<std::size_t>(c.clickEvery * SR) == 100) v = 1.0f;
            s[2 * f] = s[2 * f + 1] = v;
        }
        // Normalize changes the samples in place and returns the loudness it reached. Measuring
        // again below checks that figure against the samples themselves.
        double reached = Loudness::Normalize(s, 2, c.kind);
        EXPECT_NEAR(reached, Loudness::TargetLufs(c.kind), 0.2);
        EXPECT_NEAR(Loudness::Measure(s.data(), frames, 2, c.kind), Loudness::TargetLufs(c.kind), 0.2);
        EXPECT_LE(Loudness::SamplePeak(s), Loudness::CeilingGain() + 1e-6f);
    }
    // A mono clip counts on both speakers: it measures as loud as the same sound in stereo.
    std::vector<float> mono(SR), stereo(2 * SR);
    // Loudness adds up the power of the channels, so a mono clip counted once would read about 3
    // LU below the same sound on two speakers.
    for (std::size_t f = 0; f < SR; ++f) {
        mono[f] = static_cast<float>(0.2 * std::sin(2 * M_PI * 500 * static_cast<double>(f) / SR));
        stereo[2 * f] = stereo[2 * f + 1] = mono[f];
    }
    EXPECT_NEAR(Loudness::Measure(mono.data(), SR, 1, ClipKind::Music), Loudness::Measure(stereo.data(), SR, 2, ClipKind::Music), 0.01);
    // Silence stays silence.
    std::vector<float> silent(4800, 0.0f);
    // No gain can lift silence to a target, so the samples must stay exactly zero.
    Loudness::Normalize(silent, 1, ClipKind::Effect);
    EXPECT_EQ(Loudness::SamplePeak(silent), 0.0f);
}
