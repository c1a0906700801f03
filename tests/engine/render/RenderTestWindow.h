#pragma once
// A small hidden window with a GL context and the renderer, for tests that look at pixels. Without
// a display the offscreen video driver is used; when no GL context can be made at all, the test is
// skipped. A context that opens but cannot run the renderer is a failure, not a skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Harness.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UISystem.h"

namespace salto::test {

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class Pixels {
public:
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // top row first

    // (x, y) from the top-left corner, as in the PNG.
    Rgb At(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(x)) * 4];
        return {p[0], p[1], p[2]};
    }
    static bool Near(const Rgb& a, const Rgb& b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
    static Rgb Of(const Color& c) {
        return {static_cast<int>(c.r * 255 + 0.5f), static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f)};
    }
    // Pixels in [x0, x1) x [y0, y1) (top-left origin) for which `pred` holds.
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }
};

class RenderWindowTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 240;

    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        Device::Reset();
        RenderSettings::Reset();
        harness = std::make_unique<Harness>();
        ui = harness->runtime().AddSystem<UISystem>(&harness->runtime());
        platform = harness->runtime().AddSystem<DesktopPlatform>(&harness->runtime());
        WindowOptions options;
        options.width = WIDTH;
        options.height = HEIGHT;
        options.hidden = true;
        options.resizable = false;
        Configure(options);
        std::string error;
        if (!platform->Open(options, &error)) {
            if (error.rfind("cannot set up the renderer", 0) == 0) FAIL() << error;
            GTEST_SKIP() << "no OpenGL context can be created here: " << error;
        }
        renderer = platform->renderer();
        ASSERT_EQ(Device::drawableWidth(), options.width);
        ASSERT_EQ(Device::drawableHeight(), options.height);
    }
    // Suites with a window of another size or shape change the options here.
    virtual void Configure(WindowOptions& /*options*/) {}

    void TearDown() override {
        harness.reset();
        Device::Reset();
        RenderSettings::Reset();
    }

    Runtime& rt() { return harness->runtime(); }

    // Runs a frame (which ends with a swap), draws it once more and reads it back before any swap.
    Pixels Draw() {
        harness->Step();
        renderer->Render(0);
        return Read();
    }
    Pixels Read() {
        Pixels p;
        EXPECT_TRUE(renderer->ReadPixels(p.rgba, p.width, p.height));
        return p;
    }

    Camera* MakeCamera(const Vector3& position, const Vector3& euler, const Color& background) {
        Object* o = rt().CreateObject("Camera");
        o->transform().SetPosition(position);
        o->transform().SetEulerAngles(euler);
        Camera* c = o->AddComponent<Camera>();
        c->SetBackgroundColor(background);
        return c;
    }
    Light* MakeLight(const Vector3& euler, LightShadows shadows) {
        Object* o = rt().CreateObject("Sun");
        o->transform().SetEulerAngles(euler);
        Light* l = o->AddComponent<Light>();
        l->SetColor(Color(1, 1, 1));
        l->SetShadows(shadows);
        return l;
    }
    MeshRenderer* MakeShape(const std::string& name, MeshShapeKind kind, const Vector3& size, const Vector3& position,
                            const Color& color) {
        Object* o = rt().CreateObject(name);
        o->transform().SetPosition(position);
        MeshRenderer* r = o->AddComponent<MeshRenderer>();
        MeshShape shape;
        shape.kind = kind;
        shape.size = size;
        r->SetMesh(Mesh::Procedural(shape));
        r->SetSharedMaterial(std::make_shared<Material>(color));
        return r;
    }

    std::unique_ptr<Harness> harness;
    UISystem* ui = nullptr;
    DesktopPlatform* platform = nullptr;
    Renderer* renderer = nullptr;
};

}  // namespace salto::test
