#pragma once
// The audio system with a real output: the SDL audio device pulls the engine's mixer from its own
// thread (48 kHz float stereo). When no device can be opened the game plays silently instead: the
// headless audio system advances playback, and one line on stderr says so.
#include <string>

#include "engine/audio/AudioSystem.h"

namespace salto {

class SdlAudioSystem : public AudioSystem {
public:
    // Adds the device-fed audio system to the runtime, or the headless one when there is no device.
    static AudioSystem* Install(Runtime& runtime);

    // Use Install; public for Runtime::AddSystem. Takes over an opened, paused device.
    SdlAudioSystem(unsigned deviceId, void* link);
    ~SdlAudioSystem() override;

    unsigned deviceId() const { return _device; }

private:
    unsigned _device;
    void* _link;
};

}  // namespace salto
