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

}  // namespace

AudioSystem* SdlAudioSystem::Install(Runtime& runtime) {
    auto silent = [&](const std::string& why) -> AudioSystem* {
        std::fprintf(stderr, "salto: no audio device (%s); playing without sound\n", why.c_str());
        return runtime.AddSystem<AudioSystem>(true);
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return silent(SDL_GetError());
    auto* link = new DeviceLink();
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
        std::string why = SDL_GetError();
        delete link;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return silent(why);
    }
    return runtime.AddSystem<SdlAudioSystem>(runtime, device, link);
}

SdlAudioSystem::SdlAudioSystem(Runtime& runtime, unsigned deviceId, void* link)
    : AudioSystem(false), _runtime(runtime), _device(deviceId), _link(link) {
    static_cast<DeviceLink*>(_link)->mixer.store(&mixer(), std::memory_order_release);
    SDL_PauseAudioDevice(_device, 0);
}

void SdlAudioSystem::EndFrame() {
    AudioSystem::EndFrame();
    const bool pause = _runtime.suspended();
    if (pause == _devicePaused) return;
    SDL_PauseAudioDevice(_device, pause ? 1 : 0);
    _devicePaused = pause;
}

SdlAudioSystem::~SdlAudioSystem() {
    // Closing waits for a running callback, so the mixer is never filled after it is gone.
    SDL_CloseAudioDevice(_device);
    delete static_cast<DeviceLink*>(_link);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace salto
