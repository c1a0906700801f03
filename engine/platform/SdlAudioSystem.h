#pragma once
// The audio system with a real output: the SDL audio device pulls the engine's mixer from its own
// thread (48 kHz float stereo). When no device can be opened the game plays silently instead: the
// headless audio system advances playback, and one line on stderr says so. While the runtime is
// suspended the device is paused, so music and sounds stop where they were and resume from there.
#include <string>
#include <thread>

#include "engine/audio/AudioSystem.h"

namespace salto {

class SdlAudioSystem : public AudioSystem {
public:
    // Adds the device-fed audio system to the runtime, or the headless one when there is no device.
    static AudioSystem* Install(Runtime& runtime);
    // Adds the system at once and opens the device on a thread of its own, so the content can load
    // meanwhile (probing for a sound server that is not there can take a tenth of a second). Until
    // FinishOpening nothing plays; no frame may run before it.
    static SdlAudioSystem* InstallOpening(Runtime& runtime);
    // Waits for the device. With one, it pulls the mixer from now on; without, the system plays on
    // headless and says so once on stderr. Nothing to do when the device is not opening.
    void FinishOpening();

    struct OpenLater {};
    // Use Install; public for Runtime::AddSystem. Takes over an opened, paused device.
    SdlAudioSystem(Runtime& runtime, unsigned deviceId, void* link);
    // Use InstallOpening; public for Runtime::AddSystem. Starts opening the device.
    SdlAudioSystem(Runtime& runtime, OpenLater);
    ~SdlAudioSystem() override;

    unsigned deviceId() const { return _device; }
    bool devicePaused() const { return _devicePaused; }

    void EndFrame() override;

private:
    Runtime& _runtime;
    unsigned _device = 0;  // 0: none (playing headless)
    bool _devicePaused = false;
    void* _link;
    bool _audioInit = false;   // the SDL audio subsystem is up for this system
    std::thread _opener;       // between InstallOpening and FinishOpening
    std::string _openError;    // written by _opener, read after it is joined
};

}  // namespace salto
