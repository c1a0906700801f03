#include "engine/platform/EngineSetup.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/StartupTrace.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/SdlAudioSystem.h"
#include "engine/ui/UISystem.h"

namespace salto {

EngineSetupResult SetUpEngine(Runtime& rt, const EngineSetupOptions& options) {
    EngineSetupResult result;
    // The platform first: its PollEvents is the first thing of a frame.
    if (!options.headless) {
        auto* platform = rt.AddSystem<DesktopPlatform>(&rt);
        const bool begun = options.openWindowLater ? platform->BeginOpen(options.window, &result.error)
                                                   : platform->Open(options.window, &result.error);
        if (!begun) return result;
        result.platform = platform;
    }
    rt.AddSystem<PhysicsWorld>();
    rt.AddSystem<UISystem>(&rt);
    rt.AddSystem<AnimationSystem>();
    if (options.headless)
        rt.AddSystem<AudioSystem>(true);
    else if (options.openWindowLater)
        result.openingAudio = SdlAudioSystem::InstallOpening(rt);  // after the display's set-up
    else
        SdlAudioSystem::Install(rt);  // falls back to silent play without a device
    return result;
}

std::string FinishEngineSetUp(EngineSetupResult& result) {
    // The device first: the window's set-up calls SDL from this thread, the device's from its own.
    if (result.openingAudio) result.openingAudio->FinishOpening();
    result.openingAudio = nullptr;
    StartupTrace::Mark("audio device open");
    std::string error;
    if (result.platform && !result.platform->isOpen() && !result.platform->FinishOpen(&error)) return error;
    return {};
}

}  // namespace salto
