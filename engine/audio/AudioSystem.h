#pragma once
// Owns the mixer. This is the headless backend: at the end of every frame it mixes the frame's
// unscaled time into a scratch buffer, exactly as the audio device would pull it, so playback
// positions, clip ends and loops advance the same way with or without a device. A device backend
// derives from this class and pulls Fill from its callback instead (headless = false).
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/core/Runtime.h"

namespace salto {

class AudioSystem : public EngineSystem {
public:
    explicit AudioSystem(bool headless = true);

    Mixer& mixer() { return _mixer; }
    bool headless() const { return _headless; }

    void EndFrame() override;
    // Mixes `seconds` of output now (fractions of a sample frame carry over to the next call).
    void Advance(double seconds);
    // Largest absolute sample mixed by the last Advance (tests: "is anything audible?").
    float lastPeak() const { return _lastPeak; }

private:
    Mixer _mixer;
    bool _headless;
    double _pendingFrames = 0;
    float _lastPeak = 0;
    std::vector<float> _scratch;
};

}  // namespace salto
