#pragma once
// Puts the engine's systems into a runtime: physics, UI input, animation and audio, and for a
// windowed run the desktop platform (window, GL renderer, input, audio device). Tests, tools and
// the app all go through here so they run the same systems in the same order.
#include <string>

#include "engine/platform/WindowOptions.h"

namespace salto {

class Runtime;
class DesktopPlatform;

struct EngineSetupOptions {
    bool headless = true;
    WindowOptions window;
};

struct EngineSetupResult {
    DesktopPlatform* platform = nullptr;  // null when headless
    std::string error;                    // "" on success
};

EngineSetupResult SetUpEngine(Runtime& runtime, const EngineSetupOptions& options);

}  // namespace salto
