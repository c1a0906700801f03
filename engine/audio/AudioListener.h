#pragma once
// The one listener: a global output volume, 0..1, read by the mixer on the audio thread.
#include <atomic>

namespace salto {

class AudioListener {
public:
    static float volume() { return _volume.load(std::memory_order_relaxed); }
    static void SetVolume(float volume);
    // Back to 1 (tests).
    static void Reset() { SetVolume(1.0f); }

private:
    static inline std::atomic<float> _volume{1.0f};
};

}  // namespace salto
