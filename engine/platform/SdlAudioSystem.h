#pragma once
// The audio system with a real output: the SDL audio device pulls the engine's mixer from its own
// thread (48 kHz float stereo). When no device can be opened the game plays silently instead: the
// headless audio system advances playback, and one line on stderr says so. While the runtime is
// suspended the device is paused, so music and sounds stop where they were and resume from there.
#include <string>

#include "engine/audio/AudioSystem.h"

namespace salto {

class SdlAudioSystem : public AudioSystem {
public:
    // Adds the device-fed audio system to the runtime, or the headless one when there is no device.
    static AudioSystem* Install(Runtime& runtime);

    // Use Install; public for Runtime::AddSystem. Takes over an opened, paused device.
    SdlAudioSystem(Runtime& runtime, unsigned deviceId, void* link);
    ~SdlAudioSystem() override;

    unsigned deviceId() const { return _device; }
    bool devicePaused() const { return _devicePaused; }

    void EndFrame() override;

private:
    Runtime& _runtime;
    unsigned _device;
    bool _devicePaused = false;
    void* _link;
};

}  // namespace salto
