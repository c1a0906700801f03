// Drawing the real level: level 1 of the Hills as a new player starts it (the game scene, the
// location, the gameplay page), in a hidden 1280 x 720 window. Run under xvfb-run (or with
// SDL_VIDEODRIVER=offscreen).
//   BM_LevelFrame            a whole frame, waiting for the GPU (software GL: the rasteriser)
//   BM_LevelSubmitNoRaster   building and submitting with rasterisation off: our CPU part plus
//                            the driver's front end
//   *Shadows                 the same with high detail on (shadows and wind), as a player who
//                            switched it on sees the level
// Counters: draw calls in all and by pass, and the bytes uploaded by a steady frame.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Harness.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Device.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Renderer.h"
#include "game/data/GameDatabase.h"
#include "game/data/SettingsManager.h"
#include "game/world/GameLocation.h"
#include "game/world/LocationLoader.h"
#include "game/level/LevelBoot.h"

using namespace salto;

namespace {

struct LevelScene {
    std::unique_ptr<Harness> harness;
    Renderer* renderer = nullptr;
    std::string error;

    LevelScene() {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Preferences::Use(nullptr);
        GameDatabase::ResetForTests();
        harness = std::make_unique<Harness>();
        EngineSetupOptions setup;
        setup.headless = false;
        setup.window.width = 1280;
        setup.window.height = 720;
        setup.window.hidden = true;
        EngineSetupResult engine = SetUpEngine(harness->runtime(), setup);
        if (!engine.error.empty() || !engine.platform) {
            error = engine.error;
            return;
        }
        Device::SetVSyncCount(0);
        error = BootGame(harness->runtime(), harness->assets());
        if (!error.empty()) return;
        LevelBootResult started = StartLevel(harness->runtime(), 0, GameMode::Standard);
        if (!started.error.empty()) {
            error = started.error;
            return;
        }
        harness->Step(60);
        renderer = engine.platform->renderer();
    }
};

LevelScene& Scene() {
    static LevelScene scene;
    return scene;
}

bool Ready(benchmark::State& state) {
    if (Scene().renderer) return true;
    state.SkipWithError(("no level to draw: " + Scene().error).c_str());
    return false;
}

// Switches the level's detail as the settings page does, and lets a frame pass.
void UseHighDetail(bool high) {
    SettingsManager::SetHighDetailOnState(high);
    if (GameLocation* location = LocationLoader::CurrentLocation()) location->UpdateQuality();
    Scene().harness->Step(2);
}

void Report(benchmark::State& state, const Renderer::Stats& s) {
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_draws"] = s.shadowDraws;
    state.counters["opaque_draws"] = s.opaqueDraws;
    state.counters["sprite_draws"] = s.spriteDraws;
    state.counters["ui_draws"] = s.uiDraws;
    state.counters["bytes_uploaded"] = static_cast<double>(s.bytesUploaded);
    state.counters["sprites"] = s.sprites;
    state.counters["shadow_casters"] = s.shadowCasters;
}

void BM_LevelFrame(benchmark::State& state, bool high) {
    if (!Ready(state)) return;
    UseHighDetail(high);
    Renderer& r = *Scene().renderer;
    for (auto _ : state) {
        r.Render(0);
        glFinish();
    }
    Report(state, r.stats());
}
BENCHMARK_CAPTURE(BM_LevelFrame, Default, false)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_LevelFrame, Shadows, true)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LevelSubmitNoRaster(benchmark::State& state, bool high) {
    if (!Ready(state)) return;
    UseHighDetail(high);
    Renderer& r = *Scene().renderer;
    for (auto _ : state) {
        glEnable(GL_RASTERIZER_DISCARD);
        r.Render(0);
        glDisable(GL_RASTERIZER_DISCARD);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    Report(state, r.stats());
}
BENCHMARK_CAPTURE(BM_LevelSubmitNoRaster, Default, false)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_LevelSubmitNoRaster, Shadows, true)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
