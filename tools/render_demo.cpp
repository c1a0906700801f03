// Opens a window on a scene and draws it: a check of the renderer and the desktop platform by eye,
// or by screenshot on a machine without a screen (SDL_VIDEODRIVER=offscreen or xvfb-run).
//
//   render_demo [--scene scenes/render_demo.json] [--frames N] [--screenshot FILE]
//               [--screen WxH] [--fullscreen]
// Without --frames it runs until the window is closed.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Device.h"
#include "engine/platform/SdlAudioSystem.h"
#include "engine/ui/UISystem.h"

using namespace salto;

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string scene = "scenes/render_demo.json", screenshot;
    int frames = 0;
    WindowOptions window;
    window.title = "Salto render demo";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool more = i + 1 < args.size();
        if (a == "--scene" && more) scene = args[++i];
        else if (a == "--frames" && more) frames = std::atoi(args[++i].c_str());
        else if (a == "--screenshot" && more) screenshot = args[++i];
        else if (a == "--fullscreen") window.fullscreen = true;
        else if (a == "--screen" && more) ++i;  // read by Device below
        else {
            std::fprintf(stderr, "render_demo: unknown argument '%s'\n", a.c_str());
            return 2;
        }
    }
    std::string err = Device::ApplyOverrides(args);
    if (!err.empty()) {
        std::fprintf(stderr, "render_demo: %s\n", err.c_str());
        return 2;
    }
    window.width = Device::screenWidth();
    window.height = Device::screenHeight();
    if (!screenshot.empty() && frames <= 0) frames = 3;

    AssetDatabase assets(SALTO_CONTENT_DIR);
    AssetDatabase::SetCurrent(&assets);
    Runtime rt;
    SceneLoader::Install(rt, assets);
    rt.AddSystem<UISystem>(&rt);
    auto* platform = rt.AddSystem<DesktopPlatform>(&rt);
    if (!platform->Open(window, &err)) {
        std::fprintf(stderr, "render_demo: %s\n", err.c_str());
        return 1;
    }
    SdlAudioSystem::Install(rt);
    rt.SetSceneList({scene});
    err = rt.LoadSceneNow(0);
    if (!err.empty()) {
        std::fprintf(stderr, "render_demo: cannot start: %s\n", err.c_str());
        return 1;
    }
    if (!screenshot.empty()) platform->RequestScreenshot(screenshot, frames);
    for (int f = 0; (frames <= 0 || f < frames) && !rt.quitRequested(); ++f) rt.Frame(platform->PaceFrame());
    if (!platform->screenshotError().empty()) return 1;
    if (!screenshot.empty()) std::printf("render_demo: wrote %s\n", screenshot.c_str());
    return 0;
}
