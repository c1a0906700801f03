#pragma once
// Puts the engine's systems into a runtime: physics, UI input, animation and audio, and for a
// windowed run the desktop platform (window, GL renderer, input, audio device). Tests, tools and
// the app all go through here so they run the same systems in the same order.
#include <string>

#include "engine/platform/WindowOptions.h"

namespace salto {

class Runtime;
class DesktopPlatform;
class SdlAudioSystem;

struct EngineSetupOptions {
    bool headless = true;
    WindowOptions window;
    // The window opens in FinishEngineSetUp instead, so the caller can load content while the GL
    // driver loads (see DesktopPlatform::BeginOpen) and the audio device opens
    // (SdlAudioSystem::InstallOpening); the Renderer is added then.
    bool openWindowLater = false;
};

struct EngineSetupResult {
    DesktopPlatform* platform = nullptr;  // null when headless
    SdlAudioSystem* openingAudio = nullptr;  // with openWindowLater: its device opens until FinishEngineSetUp
    std::string error;                    // "" on success
};

EngineSetupResult SetUpEngine(Runtime& runtime, const EngineSetupOptions& options);
// After SetUpEngine with openWindowLater: opens the window (nothing to do headless). Returns "" or
// why it could not.
std::string FinishEngineSetUp(EngineSetupResult& result);

}  // namespace salto
