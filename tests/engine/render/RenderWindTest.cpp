// The wind in pictures: vegetation (a swaying crown and grass) bends between two moments of a
// blowing zone while the ground and a pole stay put; merged scenery bends like the same meshes
// drawn one by one; without an active zone two moments look the same.
#include "RenderTestWindow.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/WindZone.h"

using namespace salto;
using namespace salto::test;

namespace {

const Color GROUND{0.5f, 0.5f, 0.5f}, POLE{0.9f, 0.1f, 0.1f}, CROWN{0.1f, 0.8f, 0.1f}, GRASS{0.1f, 0.2f, 0.9f};

class RenderWind : public RenderWindowTest {
protected:
    // Unlit, so every surface keeps its exact colour and a changed pixel tells what moved there.
    void BuildGarden() {
        MakeCamera({0, 2.5f, -9}, {8, 0, 0}, Color(0, 0, 0));
        MakeLight({50, 30, 0}, LightShadows::Hard);
        auto unlit = [](const Color& c, float sway) {
            auto m = std::make_shared<Material>(c);
            m->SetUnlit(true);
            m->SetSway(sway);
            return m;
        };
        MeshRenderer* ground = MakeShape("Ground", MeshShapeKind::Plane, {40, 0, 40}, {0, 0, 0}, GROUND);
        ground->SetSharedMaterial(unlit(GROUND, 0));
        MeshRenderer* pole = MakeShape("Pole", MeshShapeKind::Box, {0.3f, 4, 0.3f}, {-0.6f, 2, 0.5f}, POLE);
        pole->SetSharedMaterial(unlit(POLE, 0));
        // A crown hung around its centre, 3 m up on its tree: it bends from the tree's foot.
        Object* tree = rt().CreateObject("Tree");
        tree->transform().SetPosition({-1.5f, 0, 0});
        MeshRenderer* crown = MakeShape("Crown", MeshShapeKind::Sphere, {0, 0, 0}, {0, 0, 0}, CROWN);
        crown->gameObject()->transform().SetParent(&tree->transform(), false);
        crown->gameObject()->transform().SetLocalPosition({0, 3, 0});
        crown->gameObject()->transform().SetLocalScale({1.6f, 1.6f, 1.6f});
        crown->SetSharedMaterial(unlit(CROWN, 1));
        scenery = {ground, pole, crown};

        Object* tuft = rt().CreateObject("Grass");
        tuft->transform().SetPosition({2, 0.6f, 0});
        grass = tuft->AddComponent<SpriteRenderer>();
        grass->SetSize({2, 1.2f});
        grass->SetColor(GRASS);
        grass->SetCutout(true);
        grass->SetSway(6);

        Object* wind = rt().CreateObject("Wind");
        wind->transform().SetEulerAngles({0, 90, 0});  // towards +x
        zone = wind->AddComponent<WindZone>();
        zone->windMain = 4;
    }
    void SetStatic(bool s) {
        for (MeshRenderer* r : scenery) r->gameObject()->SetStatic(s);
        rt().Find("Tree")->SetStatic(s);
    }
    static bool Vegetation(const Rgb& c) {
        return Pixels::Near(c, Pixels::Of(CROWN), 3) || Pixels::Near(c, Pixels::Of(GRASS), 3);
    }
    // Pixels that differ, and of those the ones that show vegetation in neither picture.
    static std::pair<int, int> Changes(const Pixels& a, const Pixels& b) {
        int changed = 0, still = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                if (Pixels::Near(a.At(x, y), b.At(x, y), 3)) continue;
                ++changed;
                if (!Vegetation(a.At(x, y)) && !Vegetation(b.At(x, y))) ++still;
            }
        return {changed, still};
    }

    std::vector<MeshRenderer*> scenery;
    SpriteRenderer* grass = nullptr;
    WindZone* zone = nullptr;
};

}  // namespace

TEST_F(RenderWind, ABlowingZoneSwaysOnlyVegetationAndAnInactiveOneNothing) {
    struct Case {
        const char* name;
        bool merged;
        void (*calm)(WindZone&);  // null: the zone blows
    };
    const Case cases[] = {
        {"blowing, merged scenery", true, nullptr},
        {"blowing, meshes drawn one by one", false, nullptr},
        {"zone's object inactive", true, [](WindZone& z) { z.gameObject()->SetActive(false); }},
        {"zone disabled", false, [](WindZone& z) { z.SetEnabled(false); }},
    };
    BuildGarden();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zone->gameObject()->SetActive(true);
        zone->SetEnabled(true);
        SetStatic(c.merged);
        if (c.calm) c.calm(*zone);
        harness->Step(5);
        Pixels before = Draw();
        harness->Step(40);
        Pixels after = Draw();
        auto [changed, still] = Changes(before, after);
        if (c.calm) {
            EXPECT_EQ(changed, 0) << "nothing sways without an active zone";
        } else {
            EXPECT_GT(changed, 150) << "the crown and the grass move";
            EXPECT_EQ(still, 0) << "only vegetation moves";
            EXPECT_TRUE(Pixels::Near(before.At(WIDTH / 2, HEIGHT - 5), Pixels::Of(GROUND), 3)) << "the ground is in view";
        }
    }
}

TEST_F(RenderWind, MergedSceneryBendsLikeTheSameMeshesDrawnOneByOne) {
    BuildGarden();
    grass->gameObject()->SetActive(false);
    harness->Step(20);
    // Render without stepping, so both pictures are of the same moment.
    renderer->Render(0);
    Pixels apart = Read();
    SetStatic(true);
    renderer->Render(0);
    Pixels merged = Read();
    zone->SetEnabled(false);
    renderer->Render(0);
    Pixels calm = Read();
    EXPECT_GT(Changes(calm, merged).first, 150) << "the moment compared is one of a visible bend";
    EXPECT_LE(Changes(apart, merged).first, WIDTH * HEIGHT / 500);
}

// A swaying wall, all of it above its plant's root, leans as one sheared face. Lit, it must shade
// like a still wall turned to the same slant, merged or drawn alone, and like an upright one in calm.
TEST_F(RenderWind, ASwayingSurfaceIsLitAsItLeans) {
    constexpr float WEIGHT = 2;
    const Color WALL{0.6f, 0.6f, 0.6f};
    MakeCamera({0, 2, -8}, {0, 0, 0}, Color(0, 0, 0));
    MakeLight({40, 0, 0}, LightShadows::None);  // from above the camera: leaning away turns to the light
    Object* plant = rt().CreateObject("Plant");
    plant->transform().SetPosition({-1.4f, 0, 0});
    MeshRenderer* swaying = MakeShape("Swaying", MeshShapeKind::Box, {2, 2, 0.1f}, {0, 0, 0}, WALL);
    swaying->gameObject()->transform().SetParent(&plant->transform(), false);
    swaying->gameObject()->transform().SetLocalPosition({0, 2, 0});
    auto material = std::make_shared<Material>(WALL);
    material->SetSway(WEIGHT);
    swaying->SetSharedMaterial(material);
    MeshRenderer* still = MakeShape("Still", MeshShapeKind::Box, {2, 2, 0.1f}, {1.4f, 2, 0}, WALL);
    Object* wind = rt().CreateObject("Wind");  // along +z, away from the camera
    zone = wind->AddComponent<WindZone>();
    zone->windMain = 4;
    harness->Step(20);

    // The walls' middles, from the top-left corner: the camera looks at their height.
    constexpr int SWAYING_X = WIDTH / 2 - 36, STILL_X = WIDTH / 2 + 36, MIDDLE_Y = HEIGHT / 2;
    Rgb upright{}, leaning{};
    for (bool merged : {false, true}) {
        for (bool blowing : {true, false}) {
            SCOPED_TRACE(std::string(merged ? "merged" : "drawn alone") + (blowing ? ", blowing" : ", calm"));
            zone->SetEnabled(blowing);
            plant->SetStatic(merged);
            swaying->gameObject()->SetStatic(merged);
            // The sheared face spans the unmoved horizontal edge and the upright edge plus the lean.
            const Vector3 lean = WindZone::SwayOffset(WindZone::Current(), plant->transform().position(), 1.0f, WEIGHT);
            const Vector3 face = glm::normalize(glm::cross(Vector3(0, 1, 0) + lean, Vector3(1, 0, 0)));
            const Vector3 axis = glm::cross(Vector3(0, 0, -1), face);
            const float turn = std::asin(std::min(glm::length(axis), 1.0f)) * math::RAD2DEG;
            still->transform()->SetRotation(turn > 0 ? math::AngleAxis(turn, glm::normalize(axis)) : math::Identity());
            ASSERT_LT(glm::length(still->transform()->rotation() * Vector3(0, 0, -1) - face), 1e-4f);
            EXPECT_EQ(blowing, lean.z > 0.1f) << "the wind leans the wall by a tenth of its height or more";
            renderer->Render(0);
            const Pixels p = Read();
            const Rgb shade = p.At(SWAYING_X, MIDDLE_Y), expected = p.At(STILL_X, MIDDLE_Y);
            EXPECT_TRUE(Pixels::Near(shade, expected, 2))
                << "leaning wall " << shade.r << " " << shade.g << " " << shade.b << ", still wall at its slant "
                << expected.r << " " << expected.g << " " << expected.b;
            (blowing ? leaning : upright) = shade;
        }
        EXPECT_GT(leaning.r - upright.r, 8) << "the lean is one the light shows";
    }
}
