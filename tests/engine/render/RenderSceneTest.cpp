// Pixels of small scenes drawn through the real window, context and renderer.
#include "RenderTestWindow.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"

using namespace salto;
using namespace salto::test;

namespace {

const Color SKY{0.30f, 0.55f, 0.90f};
const Color FOG{0.85f, 0.60f, 0.25f};
const Color GROUND{0.20f, 0.50f, 0.20f};

// Lit or in ambient light only (0.3 of full).
bool Reddish(const Rgb& c) { return c.r > 50 && c.r > 2 * c.g && c.r > 2 * c.b; }
bool Bluish(const Rgb& c) { return c.b > 50 && c.b > 2 * c.r && c.b > 2 * c.g; }

class RenderScene : public RenderWindowTest {
protected:
    // Camera at eye height looking along +z over a wide ground; red box at +x, blue at -x.
    void BuildBoxes() {
        MakeCamera({0, 1, -5}, {0, 0, 0}, SKY);
        MakeLight({50, -30, 0}, LightShadows::None);
        MakeShape("Ground", MeshShapeKind::Plane, {4000, 0, 4000}, {0, 0, 0}, GROUND);
        MakeShape("Red", MeshShapeKind::Box, {1, 1, 1}, {1.5f, 1, 0}, Color(1, 0, 0));
        MakeShape("Blue", MeshShapeKind::Box, {1, 1, 1}, {-1.5f, 1, 0}, Color(0, 0, 1));
        RenderSettings::SetFog(true);
        RenderSettings::SetFogMode(FogMode::Linear);
        RenderSettings::SetFogDistances(15, 60);
        RenderSettings::SetFogColor(FOG);
        RenderSettings::SetAmbientLight(Color(0.3f, 0.3f, 0.3f));
    }
};

TEST_F(RenderScene, RedBoxRightBlueBoxLeftSkyAboveFogFarAway) {
    BuildBoxes();
    Pixels p = Draw();
    ASSERT_EQ(p.width, WIDTH);
    ASSERT_EQ(p.height, HEIGHT);
    const int half = WIDTH / 2;
    EXPECT_GT(p.Count(half, 0, WIDTH, HEIGHT, Reddish), 400);
    EXPECT_EQ(p.Count(0, 0, half, HEIGHT, Reddish), 0);
    EXPECT_GT(p.Count(0, 0, half, HEIGHT, Bluish), 400);
    EXPECT_EQ(p.Count(half, 0, WIDTH, HEIGHT, Bluish), 0);

    // The sky is the camera's background colour, untouched by fog.
    for (int x : {0, half, WIDTH - 1}) EXPECT_TRUE(Pixels::Near(p.At(x, 0), Pixels::Of(SKY), 2)) << "x " << x;
    // Ground just below the horizon is far beyond the fog's end: all fog colour.
    EXPECT_TRUE(Pixels::Near(p.At(half, HEIGHT / 2 + 2), Pixels::Of(FOG), 3));
    // Ground near the camera is clear of fog: green, lit.
    Rgb nearGround = p.At(half, HEIGHT - 2);
    EXPECT_GT(nearGround.g, nearGround.r + 30);
    EXPECT_GT(nearGround.g, nearGround.b + 30);
}

TEST_F(RenderScene, NoCameraClearsToBlackAndAMovedCameraSwapsTheSides) {
    BuildBoxes();
    // Turned round to look back along -z from the far side, +x is now on the left of the screen.
    Object* cam = rt().Find("Camera");
    cam->transform().SetPosition({0, 1, 5});
    cam->transform().SetEulerAngles({0, 180, 0});
    Pixels p = Draw();
    EXPECT_GT(p.Count(0, 0, WIDTH / 2, HEIGHT, Reddish), 400);
    EXPECT_GT(p.Count(WIDTH / 2, 0, WIDTH, HEIGHT, Bluish), 400);

    cam->SetActive(false);
    p = Draw();
    EXPECT_EQ(p.Count(0, 0, WIDTH, HEIGHT, [](const Rgb& c) { return c.r + c.g + c.b > 0; }), 0);
}

TEST_F(RenderScene, HardShadowsDarkenTheGroundBehindABoxOnlyWhenOn) {
    MakeCamera({0, 4, -8}, {25, 0, 0}, SKY);
    // Light from the upper left, falling towards +x.
    Light* sun = MakeLight({45, 90, 0}, LightShadows::None);
    MakeShape("Ground", MeshShapeKind::Plane, {100, 0, 100}, {0, 0, 0}, Color(0.8f, 0.8f, 0.8f));
    MakeShape("Box", MeshShapeKind::Box, {1, 2, 1}, {0, 1, 0}, Color(0.8f, 0.2f, 0.2f));
    RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f));

    // The ground point the box's shadow falls on (1.5 m to the +x side) and one well clear of it.
    Camera* cam = Camera::main();
    harness->Step();
    Vector3 shade = cam->WorldToScreenPoint({1.6f, 0, 0});
    Vector3 clear = cam->WorldToScreenPoint({-2.5f, 0, 0});
    auto at = [&](const Pixels& px, const Vector3& s) {
        return px.At(static_cast<int>(s.x), HEIGHT - 1 - static_cast<int>(s.y));
    };

    Pixels off = Draw();
    sun->SetShadows(LightShadows::Hard);
    Pixels on = Draw();
    EXPECT_GT(renderer->stats().shadowCasters, 0);
    Rgb shadedOff = at(off, shade), shadedOn = at(on, shade);
    EXPECT_LT(shadedOn.g + 60, shadedOff.g) << "no shadow where the box blocks the light";
    // Lit ground is the same with or without the shadow map.
    EXPECT_TRUE(Pixels::Near(at(off, clear), at(on, clear), 3));
    // The shadow is ambient light only.
    EXPECT_NEAR(shadedOn.g, 0.8 * 0.2 * 255, 8);
}

TEST_F(RenderScene, SpritesBlendBackToFrontAndHideBehindOpaqueGeometry) {
    MakeCamera({0, 0, -5}, {0, 0, 0}, Color(0, 0, 0));
    auto sprite = [&](const char* name, const Vector3& at, const Color& c, int order) {
        Object* o = rt().CreateObject(name);
        o->transform().SetPosition(at);
        SpriteRenderer* s = o->AddComponent<SpriteRenderer>();
        s->SetColor(c);
        s->SetSize({2, 2});
        s->SetSortingOrder(order);
        return s;
    };
    // Created near first, so drawing in creation order would be wrong.
    sprite("Near", {0, 0, 1}, Color(0, 1, 0, 0.5f), 0);
    SpriteRenderer* far = sprite("Far", {0, 0, 2}, Color(1, 0, 0, 0.5f), 0);
    Pixels p = Draw();
    Rgb mid = p.At(WIDTH / 2, HEIGHT / 2);
    // Green over (red over black): green 0.5, red 0.25.
    EXPECT_NEAR(mid.g, 128, 3);
    EXPECT_NEAR(mid.r, 64, 3);
    EXPECT_EQ(renderer->stats().sprites, 2);

    // A higher sorting order draws later whatever the distance.
    far->SetSortingOrder(1);
    mid = Draw().At(WIDTH / 2, HEIGHT / 2);
    EXPECT_NEAR(mid.r, 128, 3);
    EXPECT_NEAR(mid.g, 64, 3);

    // An opaque box in front of both hides them.
    MakeShape("Wall", MeshShapeKind::Box, {1, 1, 0.1f}, {0, 0, 0}, Color(1, 1, 1));
    RenderSettings::SetAmbientLight(Color(1, 1, 1));
    mid = Draw().At(WIDTH / 2, HEIGHT / 2);
    EXPECT_TRUE(Pixels::Near(mid, {255, 255, 255}, 2));
}

TEST_F(RenderScene, ReducedRenderResolutionStillFillsTheWindow) {
    BuildBoxes();
    Device::SetRenderResolution(160, 120);
    Pixels p = Draw();
    EXPECT_GT(p.Count(WIDTH / 2, 0, WIDTH, HEIGHT, Reddish), 400);
    EXPECT_GT(p.Count(0, 0, WIDTH / 2, HEIGHT, Bluish), 400);
    EXPECT_TRUE(Pixels::Near(p.At(WIDTH - 1, 0), Pixels::Of(SKY), 2));
    EXPECT_TRUE(Pixels::Near(p.At(WIDTH - 1, HEIGHT - 1), p.At(0, HEIGHT - 1), 40)) << "the scaled picture spans the window";
}

TEST_F(RenderScene, AnInterpolatingBodyIsDrawnBetweenItsLastTwoPhysicsPoses) {
    rt().AddSystem<PhysicsWorld>();
    Camera* cam = MakeCamera({0, 0, -3}, {0, 0, 0}, Color(0, 0, 0));
    cam->SetFieldOfView(10);
    RenderSettings::SetAmbientLight(Color(1, 1, 1));
    MeshRenderer* box = MakeShape("Box", MeshShapeKind::Box, {0.2f, 0.2f, 0.2f}, {-0.1f, 0, 0}, Color(1, 1, 1));
    box->gameObject()->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    auto* body = box->gameObject()->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetVelocity({3, 0, 0});
    body->SetInterpolation(RigidbodyInterpolation::Interpolate);
    // Frames of 1/60 s leave a different part of a 0.02 s step over each time; take one well inside.
    for (int f = 0; f < 60 && !(Time::interpolation() > 0.2f && Time::interpolation() < 0.8f); ++f) {
        harness->Step();
        cam->transform()->SetPosition({body->position().x, 0, -3});
    }
    ASSERT_GT(Time::interpolation(), 0.2f);
    renderer->Render(0);
    Pixels p = Read();
    double sum = 0;
    int n = 0;
    for (int x = 0; x < WIDTH; ++x)
        if (p.At(x, HEIGHT / 2).g > 128) {
            sum += x;
            ++n;
        }
    ASSERT_GT(n, 10);
    float drawnX = static_cast<float>(sum / n) + 0.5f;
    float interpolated = cam->WorldToScreenPoint(body->interpolatedPosition()).x;
    float current = cam->WorldToScreenPoint(body->position()).x;
    ASSERT_GT(std::abs(interpolated - current), 6.0f);
    EXPECT_NEAR(drawnX, interpolated, 1.5f);
}

}  // namespace
