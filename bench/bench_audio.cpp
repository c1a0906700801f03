// Mixing 16 playing sources into a 10 ms stereo buffer: goal under 50 us.
// Rendering one minute of music through the soundfont (what a first start pays once per loop),
// and reading a loop from the warm cache (what every later start pays; goal: nothing measurable
// against the first frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipFactory.h"
#include "engine/audio/Mixer.h"

using namespace salto;

namespace {

std::shared_ptr<const AudioClip> Tone(int channels, float hz, float seconds) {
    std::size_t frames = static_cast<std::size_t>(seconds * AudioClip::SAMPLE_RATE);
    std::vector<float> s(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = 0.2f * std::sin(6.2831853f * hz * static_cast<float>(i / static_cast<std::size_t>(channels)) / AudioClip::SAMPLE_RATE);
    return std::make_shared<AudioClip>("tone", channels, std::move(s));
}

void BM_MixSixteenSources(benchmark::State& state) {
    const bool gliding = state.range(0) != 0;  // volumes change before every buffer, as during fades
    Mixer mixer;
    std::vector<Mixer::VoiceId> voices;
    auto mono = Tone(1, 440, 10), stereo = Tone(2, 220, 10), shortMono = Tone(1, 880, 0.3f);
    for (int i = 0; i < 16; ++i) {
        Mixer::VoiceId v = mixer.CreateVoice();
        mixer.SetClip(v, i % 4 == 0 ? stereo : (i % 4 == 1 ? shortMono : mono));
        mixer.SetLoop(v, true);
        mixer.SetVolume(v, 0.3f + 0.04f * static_cast<float>(i));
        mixer.Play(v);
        voices.push_back(v);
    }
    const int frames = AudioClip::SAMPLE_RATE / 100;
    std::vector<float> out(static_cast<std::size_t>(frames) * Mixer::CHANNELS);
    int n = 0;
    for (auto _ : state) {
        if (gliding) {
            ++n;
            for (std::size_t i = 0; i < voices.size(); ++i) mixer.SetVolume(voices[i], (n % 2) ? 0.5f : 0.45f);
        }
        mixer.Fill(out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    if (mixer.playingCount() != 16) state.SkipWithError("a source stopped");
}
BENCHMARK(BM_MixSixteenSources)->Arg(0)->Arg(1);

std::string SoundFontOrSkip(benchmark::State& state) {
    std::string message;
    std::string font = ClipFactory::FindSoundFont("", message);
    if (font.empty()) state.SkipWithError(message.c_str());
    return font;
}

// The Hills loop (about 30 s) played twice over: one minute of music, six instruments and drums.
void BM_RenderOneMinuteOfMusic(benchmark::State& state) {
    ClipFactory::Reset();
    ClipFactory::Configure({SoundFontOrSkip(state), {}});
    AssetDatabase db(SALTO_CONTENT_DIR);
    nlohmann::json chart = db.Json("audio/music_hills.json");
    for (auto& v : chart["music"]["voices"]) {
        nlohmann::json twice = v["notes"];
        for (const auto& n : v["notes"]) twice.push_back(n);
        v["notes"] = twice;
    }
    double seconds = 0;
    for (auto _ : state) {
        auto clip = ClipFactory::Make(chart, "audio/music_hills.json");
        seconds = clip->length();
        benchmark::DoNotOptimize(clip.get());
    }
    state.counters["music_s"] = seconds;
    ClipFactory::Reset();
}
BENCHMARK(BM_RenderOneMinuteOfMusic)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LoadLoopFromWarmCache(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("salto-bench-cache-" + std::to_string(getpid()));
    ClipFactory::Reset();
    ClipFactory::Configure({SoundFontOrSkip(state), dir});
    AssetDatabase db(SALTO_CONTENT_DIR);
    const nlohmann::json& chart = db.Json("audio/music_hills.json");
    ClipFactory::Make(chart, "audio/music_hills.json");  // warms the cache
    for (auto _ : state) {
        auto clip = ClipFactory::Make(chart, "audio/music_hills.json");
        benchmark::DoNotOptimize(clip.get());
    }
    if (ClipFactory::madeCount() != 1) state.SkipWithError("the cache was not used");
    ClipFactory::Reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadLoopFromWarmCache)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
