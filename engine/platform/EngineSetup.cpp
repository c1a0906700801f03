#include "engine/platform/EngineSetup.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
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
        if (!platform->Open(options.window, &result.error)) return result;
        result.platform = platform;
    }
    rt.AddSystem<PhysicsWorld>();
    rt.AddSystem<UISystem>(&rt);
    rt.AddSystem<AnimationSystem>();
    if (options.headless)
        rt.AddSystem<AudioSystem>(true);
    else
        SdlAudioSystem::Install(rt);  // falls back to silent play without a device
    return result;
}

}  // namespace salto
