// Mixing 16 playing sources into a 10 ms stereo buffer: goal under 50 us.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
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

}  // namespace

BENCHMARK_MAIN();
