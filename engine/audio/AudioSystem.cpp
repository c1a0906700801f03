#include "engine/audio/AudioSystem.h"

#include <cmath>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"

namespace salto {

namespace {
constexpr int CHUNK_FRAMES = 4096;
}

AudioSystem::AudioSystem(bool headless) : _headless(headless), _scratch(CHUNK_FRAMES * Mixer::CHANNELS) {
    // Unheard clips need not be rendered; a device always hears them.
    _mixer.SetRenderOnPlay(!_headless);
}

void AudioSystem::SetListening(bool listening) {
    _listening = listening;
    _mixer.SetRenderOnPlay(!_headless || listening);
}

void AudioSystem::SetHeadless(bool headless) {
    _headless = headless;
    _mixer.SetRenderOnPlay(!_headless || _listening);
}

void AudioSystem::EndFrame() {
    // The device plays in real time whatever the game's time scale; so does this.
    if (_headless) Advance(Time::unscaledDeltaTime());
}

void AudioSystem::Advance(double seconds) {
    _lastPeak = 0;
    if (!(seconds > 0)) return;
    _pendingFrames += seconds * AudioClip::SAMPLE_RATE;
    // The tiny slack keeps 1/60 s at exactly 800 frames despite rounding in the frame time.
    auto frames = static_cast<long long>(std::floor(_pendingFrames + 1e-6));
    _pendingFrames -= static_cast<double>(frames);
    if (!_listening) {
        while (frames > 0) {
            int n = static_cast<int>(std::min<long long>(frames, std::numeric_limits<int>::max()));
            _mixer.Skip(n);
            frames -= n;
        }
        return;
    }
    while (frames > 0) {
        int n = static_cast<int>(std::min<long long>(frames, CHUNK_FRAMES));
        _mixer.Fill(_scratch.data(), n);
        for (int k = 0; k < n * Mixer::CHANNELS; ++k) _lastPeak = std::max(_lastPeak, std::fabs(_scratch[static_cast<std::size_t>(k)]));
        frames -= n;
    }
}

}  // namespace salto
