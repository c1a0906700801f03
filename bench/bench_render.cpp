// Drawing a busy scene: 200 boxes, 50 sprites, shadows on, a composite character of 25 parts and a
// full UI canvas, at 1280 x 720. Run under xvfb-run (or with SDL_VIDEODRIVER=offscreen).
//   BM_RenderFrame      a whole frame, waiting for the GPU (software GL: the rasteriser) to finish
//   BM_RenderCpuSubmit  building and submitting the draw calls, the GPU's work excluded (llvmpipe still
//                       transforms vertices on this thread and stalls until the shadow map is drawn)
//   BM_RenderSubmitNoRaster  the same with rasterisation switched off: our CPU part plus the driver's
//                       front end, closest to what a hardware GPU leaves on the CPU
//   BM_RenderBuildLists only building the draw lists, no GL calls
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Harness.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

using namespace salto;

namespace {

// Success shows only in renderer: it stays null when the window cannot be opened and is set back
// to null when the figure cannot be loaded, with the reason in error. The harness is a member
// because platform and renderer point into what its runtime holds.
struct BusyScene {
    std::unique_ptr<Harness> harness;
    DesktopPlatform* platform = nullptr;
    Renderer* renderer = nullptr;
    std::string error;

    BusyScene() {
        // With neither variable set there is no display to open on, so SDL is told to draw
        // offscreen. This has to happen before Open, since SDL chooses its video driver when it
        // starts; a driver the caller has chosen is left alone.
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        harness = std::make_unique<Harness>();
        Runtime& rt = harness->runtime();
        rt.AddSystem<UISystem>(&rt);
        platform = rt.AddSystem<DesktopPlatform>(&rt);
        WindowOptions w;
        w.width = 1280;
        w.height = 720;
        w.hidden = true;
        if (!platform->Open(w, &error)) return;
        // No buffer swap may wait for the display's refresh, or that wait would end up in the
        // figures.
        Device::SetVSyncCount(0);
        renderer = platform->renderer();
        AssetDatabase& db = harness->assets();

        Object* cam = rt.CreateObject("Camera");
        cam->transform().SetPosition({0, 6, -18});
        cam->transform().SetEulerAngles({15, 0, 0});
        cam->AddComponent<Camera>();
        Object* sun = rt.CreateObject("Sun");
        sun->transform().SetEulerAngles({45, -30, 0});
        sun->AddComponent<Light>()->SetShadows(LightShadows::Hard);
        RenderSettings::SetFog(true);
        RenderSettings::SetFogDistances(30, 200);

        MeshShape box;
        box.kind = MeshShapeKind::Box;
        // One mesh serves all 200 boxes, while each gets a material of its own below, so they
        // share geometry but not colour.
        auto boxMesh = Mesh::Procedural(box);
        MeshShape plane;
        plane.kind = MeshShapeKind::Plane;
        plane.size = {200, 0, 200};
        auto ground = rt.CreateObject("Ground")->AddComponent<MeshRenderer>();
        ground->SetMesh(Mesh::Procedural(plane));
        for (int i = 0; i < 200; ++i) {
            Object* o = rt.CreateObject("Box" + std::to_string(i));
            // Twenty columns by ten rows: x runs from -15 to 15.4 and z from 0 to 18 (box 199 is
            // column 19, row 9).
            o->transform().SetPosition({static_cast<float>(i % 20) * 1.6f - 15, 0.5f, static_cast<float>(i / 20) * 2.0f});
            auto* r = o->AddComponent<MeshRenderer>();
            r->SetMesh(boxMesh);
            // Red climbs from 0.2 to 0.996 at box 199, so it stays within range; more boxes at
            // this step would pass 1.
            r->SetSharedMaterial(std::make_shared<Material>(Color(0.2f + 0.004f * static_cast<float>(i), 0.4f, 0.6f)));
        }
        AssetRef<Sprite> cloud = db.Load<Sprite>("sprites/render_demo/cloud.png");
        for (int i = 0; i < 50; ++i) {
            Object* o = rt.CreateObject("Sprite" + std::to_string(i));
            // Ten columns by five rows, x from -18 to 18 and y from 4 to 8. Adding i to z puts
            // every sprite at its own depth, 10 to 59, so no two of these translucent quads lie in
            // the same plane.
            o->transform().SetPosition({static_cast<float>(i % 10) * 4 - 18, 4 + static_cast<float>(i / 10), 10 + static_cast<float>(i)});
            auto* s = o->AddComponent<SpriteRenderer>();
            s->SetSprite(cloud);
            s->SetSize({4, 2});
            s->SetColor(Color(1, 1, 1, 0.8f));
        }
        // The character stand-in: the first cloth's body of 25 parts on the demo figure's skeleton.
        Object* figure = SceneLoader::Instantiate(rt, db, "prefabs/render_demo_figure.json", nullptr, &error);
        if (!figure) {
            // Instantiate has filled error. Dropping the renderer makes Ready skip the benchmarks
            // instead of timing a scene that lacks its character.
            renderer = nullptr;
            return;
        }
        figure->transform().SetPosition({0, 2.15f, -8});

        Object* canvas = rt.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<CanvasScaler>()->SetReferenceResolution({1280, 720});
        canvas->AddComponent<RectTransform>();
        AssetRef<Sprite> button = db.Load<Sprite>("sprites/ui/button_round.png");
        AssetRef<Sprite> panel = db.Load<Sprite>("sprites/ui/panel.png");
        for (int i = 0; i < 30; ++i) {
            Object* o = rt.CreateObject("Image" + std::to_string(i), canvas);
            auto* r = o->AddComponent<RectTransform>();
            // Three rows of ten, 110 apart and 90 wide, which leaves gaps of 20: the images do not
            // cover one another.
            r->SetAnchoredPosition({static_cast<float>(i % 10) * 110 - 500, static_cast<float>(i / 10) * 110 - 250});
            r->SetSizeDelta({90, 90});
            auto* img = o->AddComponent<Image>();
            img->SetSprite(i % 3 == 0 ? panel : button);
            // Six of the 30 images (0, 5, ... 25) are cut to 70% of a turn, so the canvas is not
            // made of plain rectangles alone.
            if (i % 5 == 0) {
                img->SetFillMethod(FillMethod::Radial360);
                img->SetFillAmount(0.7f);
            }
        }
        // Cyrillic and accented Latin bring in glyphs beyond ASCII. The 16 texts below go through
        // the eight strings twice.
        const char* words[] = {"Прыжок", "Sprung", "Saut", "Salto mortale", "Очки: 1250", "Größe", "Niveau 3", "+ 25"};
        for (int i = 0; i < 16; ++i) {
            Object* o = rt.CreateObject("Text" + std::to_string(i), canvas);
            auto* r = o->AddComponent<RectTransform>();
            r->SetAnchoredPosition({static_cast<float>(i % 4) * 300 - 450, 300 - static_cast<float>(i / 4) * 40});
            r->SetSizeDelta({280, 36});
            auto* t = o->AddComponent<Text>();
            t->SetText(words[i % 8]);
            t->SetFontSize(28);
        }
        // A few whole frames pass before any timing, so that work done only the first time
        // something is drawn stays out of the results.
        for (int i = 0; i < 3; ++i) harness->Step();
    }
};

// Built on the first call and then shared by every benchmark and repetition, so a benchmark must
// leave the scene and the GL state as it found them. Ready makes that first call ahead of the
// timed loop, which keeps the building out of the measurement.
BusyScene& Scene() {
    static BusyScene scene;
    return scene;
}

// Has to be asked before Scene().renderer is dereferenced; on false the benchmark is already
// marked as skipped and the caller just returns.
bool Ready(benchmark::State& state) {
    if (Scene().renderer) return true;
    state.SkipWithError(("no OpenGL window: " + Scene().error).c_str());
    return false;
}

void BM_RenderFrame(benchmark::State& state) {
    if (!Ready(state)) return;
    Renderer& r = *Scene().renderer;
    for (auto _ : state) {
        r.Render(0);
        glFinish();
    }
    // Read once after the loop, so the counters are the renderer's latest figures, not a sum or
    // mean over the iterations.
    state.counters["draw_calls"] = r.stats().drawCalls;
    state.counters["shadow_casters"] = r.stats().shadowCasters;
}
// Five repetitions, of which only the aggregates such as mean, median and deviation are printed.
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RenderCpuSubmit(benchmark::State& state) {
    if (!Ready(state)) return;
    Renderer& r = *Scene().renderer;
    for (auto _ : state) {
        r.Render(0);
        // The GPU is still drained after each frame, only off the clock. Without this, queued
        // frames would pile up and a later Render would be charged for waiting on them.
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = r.stats().drawCalls;
}
BENCHMARK(BM_RenderCpuSubmit)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RenderSubmitNoRaster(benchmark::State& state) {
    if (!Ready(state)) return;
    Renderer& r = *Scene().renderer;
    for (auto _ : state) {
        // Primitives are dropped after the vertex stage, so no fragments are shaded. Switched off
        // again right after Render, because the other benchmarks draw in the same context and
        // would otherwise produce nothing.
        glEnable(GL_RASTERIZER_DISCARD);
        r.Render(0);
        glDisable(GL_RASTERIZER_DISCARD);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = r.stats().drawCalls;
}
BENCHMARK(BM_RenderSubmitNoRaster)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RenderBuildLists(benchmark::State& state) {
    if (!Ready(state)) return;
    Renderer& r = *Scene().renderer;
    // No glFinish here: building the lists leaves the GPU nothing to wait for.
    for (auto _ : state) r.BuildFrame(0);
    state.counters["opaque_items"] = r.stats().opaqueItems;
    state.counters["ui_triangles"] = r.stats().uiTriangles;
}
BENCHMARK(BM_RenderBuildLists)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
