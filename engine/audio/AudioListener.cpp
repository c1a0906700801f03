/*
 * Cleans up the global volume before the shared atomic takes it.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

namespace salto {

void AudioListener::SetVolume(float volume) {
    // std::clamp would pass NaN through unchanged.
    if (std::isnan(volume)) volume = 0;
    _volume.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

}  // namespace salto
