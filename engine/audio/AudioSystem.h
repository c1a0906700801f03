#pragma once
// Owns the mixer. This is the headless backend: at the end of every frame it advances the frame's
// unscaled time, exactly as the audio device would pull it, so playback positions, clip ends and
// loops advance the same way with or without a device. Nobody hears a headless run, so by default it
// only advances the voices (Mixer::Skip); a test that inspects the output calls SetListening(true)
// and the frame is then mixed into a scratch buffer for lastPeak. A device backend derives from this
// class and pulls Fill from its callback instead (headless = false).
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
    // Advances `seconds` of output now, mixed when listening (fractions of a sample frame carry
    // over to the next call).
    void Advance(double seconds);
    // Whether Advance computes samples. Off by default: the positions advance the same either way.
    void SetListening(bool listening);
    bool listening() const { return _listening; }
    // Largest absolute sample mixed by the last Advance while listening (tests: "is anything
    // audible?"); 0 when not listening.
    float lastPeak() const { return _lastPeak; }

protected:
    // A device backend that found no device plays on as the headless one.
    void SetHeadless(bool headless);

private:
    Mixer _mixer;
    bool _headless;
    bool _listening = false;
    double _pendingFrames = 0;
    float _lastPeak = 0;
    std::vector<float> _scratch;
};

}  // namespace salto
