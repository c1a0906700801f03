#include "engine/platform/SdlAudioSystem.h"

#include <SDL2/SDL.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "engine/audio/AudioClip.h"

namespace salto {

namespace {

// What the device thread reads: the mixer, once the system that owns it exists.
struct DeviceLink {
    std::atomic<Mixer*> mixer{nullptr};
};

void FillCallback(void* user, Uint8* stream, int bytes) {
    auto* link = static_cast<DeviceLink*>(user);
    Mixer* mixer = link->mixer.load(std::memory_order_acquire);
    int frames = bytes / static_cast<int>(sizeof(float) * Mixer::CHANNELS);
    if (!mixer) {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    mixer->Fill(reinterpret_cast<float*>(stream), frames);
}

// Starts SDL's audio and opens the default device, paused. 0 with the reason in `error` when there
// is none; then nothing of SDL's audio stays up.
SDL_AudioDeviceID OpenDevice(DeviceLink* link, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = AudioClip::SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = Mixer::CHANNELS;
    want.samples = 1024;
    want.callback = FillCallback;
    want.userdata = link;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware wants.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
}

void SayNoDevice(const std::string& why) {
    std::fprintf(stderr, "salto: no audio device (%s); playing without sound\n", why.c_str());
}

}  // namespace

AudioSystem* SdlAudioSystem::Install(Runtime& runtime) {
    auto* link = new DeviceLink();
    std::string why;
    SDL_AudioDeviceID device = OpenDevice(link, why);
    if (device == 0) {
        delete link;
        SayNoDevice(why);
        return runtime.AddSystem<AudioSystem>(true);
    }
    return runtime.AddSystem<SdlAudioSystem>(runtime, device, link);
}

SdlAudioSystem* SdlAudioSystem::InstallOpening(Runtime& runtime) {
    return runtime.AddSystem<SdlAudioSystem>(runtime, OpenLater{});
}

SdlAudioSystem::SdlAudioSystem(Runtime& runtime, unsigned deviceId, void* link)
    : AudioSystem(false), _runtime(runtime), _device(deviceId), _link(link) {
    static_cast<DeviceLink*>(_link)->mixer.store(&mixer(), std::memory_order_release);
    SDL_PauseAudioDevice(_device, 0);
}

SdlAudioSystem::SdlAudioSystem(Runtime& runtime, OpenLater)
    : AudioSystem(false), _runtime(runtime), _link(new DeviceLink()) {
    // Not headless meanwhile: clips played while the content loads are made ready for a device.
    // The device opens paused, so its callback cannot run before FinishOpening.
    static_cast<DeviceLink*>(_link)->mixer.store(&mixer(), std::memory_order_release);
    _opener = std::thread([this] { _device = OpenDevice(static_cast<DeviceLink*>(_link), _openError); });
}

void SdlAudioSystem::FinishOpening() {
    if (!_opener.joinable()) return;
    _opener.join();
    if (_device == 0) {
        SayNoDevice(_openError);
        SetHeadless(true);
        return;
    }
    _devicePaused = _runtime.suspended();
    SDL_PauseAudioDevice(_device, _devicePaused ? 1 : 0);
}

void SdlAudioSystem::EndFrame() {
    // A caller that never finished the opening gets it here, before anything plays.
    if (_opener.joinable()) FinishOpening();
    AudioSystem::EndFrame();
    if (_device == 0) return;
    const bool pause = _runtime.suspended();
    if (pause == _devicePaused) return;
    SDL_PauseAudioDevice(_device, pause ? 1 : 0);
    _devicePaused = pause;
}

SdlAudioSystem::~SdlAudioSystem() {
    if (_opener.joinable()) _opener.join();
    // Closing waits for a running callback, so the mixer is never filled after it is gone.
    if (_device != 0) SDL_CloseAudioDevice(_device);
    delete static_cast<DeviceLink*>(_link);
    if (_device != 0) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace salto
