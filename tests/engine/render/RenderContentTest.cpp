// Render components and assets read from content files; composite bodies bound to their bones.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Harness.h"
#include "engine/platform/KeyboardShortcut.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"

using namespace salto;

namespace {

// Writes a small content tree into a directory of its own, then boots a harness on a scene that
// each test supplies as JSON. SetUp writes the shared materials and meshes, Write adds further
// files, and Load must come before anything that uses harness.
class RenderContent : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name and process id keep tests that run at the same time apart. A directory
        // left over under the same name is cleared first, so no stale file can satisfy a load.
        dir = std::filesystem::temp_directory_path() /
              ("salto_render_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "scenes");
        Write("materials/skin.json", R"({"color": "#e0b090"})");
        Write("materials/cloth.json", R"({"color": [0.1, 0.2, 0.8]})");
        // The slots are 2, 0 and 1, deliberately out of step with the part order, so mixing up
        // part and slot numbers shows. The bone "." stands for the renderer's own object.
        Write("meshes/body.json", R"({"parts": [
            {"bone": "Hips", "shape": "box", "size": [0.3, 0.2, 0.2], "slot": 2},
            {"bone": "Hips/Spine/Head", "shape": "sphere", "radius": 0.12, "position": [0, 0.1, 0], "slot": 0},
            {"bone": ".", "shape": "capsule", "radius": 0.05, "height": 0.4, "rotation": [0, 0, 90], "slot": 1}
        ]})");
        Write("meshes/tri.json", R"({"vertices": [[0,0,0],[1,0,0],[0,1,0]], "triangles": [0, 2, 1]})");
        // The settings are static and outlive a harness, so they are reset before and after each
        // test; fog from one scene would otherwise carry over into the next.
        RenderSettings::Reset();
    }
    void TearDown() override {
        // The harness goes first, while the content directory it was given still exists.
        harness.reset();
        RenderSettings::Reset();
        std::filesystem::remove_all(dir);
    }
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((dir / path).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // load reads it.
        std::ofstream(dir / path) << text;
    }
    // Loads `objects` (the JSON list of a scene's objects); returns "" or the error.
    std::string Load(const std::string& objects) {
        Write("scenes/test.json", "{\"objects\": " + objects + "}");
        // Assignment builds the new harness before it destroys the old one. Tests that load more
        // than once therefore reset it first, so that two never exist together.
        harness = std::make_unique<Harness>(dir.string());
        return harness->Boot({"scenes/test.json"});
    }

    std::filesystem::path dir;
    std::unique_ptr<Harness> harness;
};

TEST_F(RenderContent, ASceneOfRenderComponentsLoadsWithItsValues) {
    std::string err = Load(R"([
        {"name": "Camera", "position": [0, 1, -5], "components": [
            {"type": "Camera", "fieldOfView": 45, "farClipPlane": 500, "backgroundColor": "#336699"}]},
        {"name": "Sun", "rotation": [50, 0, 0], "components": [
            {"type": "Light", "color": [1, 0.9, 0.8], "intensity": 1.2, "shadows": "hard"}]},
        {"name": "Look", "components": [
            {"type": "RenderSettings", "fog": true, "fogColor": "#aabbcc", "fogMode": "exponential",
             "fogDensity": 0.02, "ambientLight": [0.3, 0.3, 0.3]}]},
        {"name": "Box", "components": [{"type": "MeshRenderer", "shape": "box", "size": [2, 1, 1], "color": "#ff0000"}]},
        {"name": "Rock", "components": [{"type": "MeshRenderer", "mesh": "meshes/tri.json", "material": "materials/skin.json",
             "castShadows": false}]},
        {"name": "Sky", "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 0.5], "size": [40, 20], "sortingOrder": -5}]},
        {"name": "Button", "components": [{"type": "KeyboardShortcut", "key": "Space"}]}
    ])");
    ASSERT_EQ(err, "");
    harness->Step();
    Camera* cam = harness->Get<Camera>("Camera");
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->fieldOfView(), 45);
    EXPECT_FLOAT_EQ(cam->farClipPlane(), 500);
    EXPECT_NEAR(cam->backgroundColor().b, 0x99 / 255.0f, 1e-4f);
    Light* sun = harness->Get<Light>("Sun");
    EXPECT_EQ(sun->shadows(), LightShadows::Hard);
    EXPECT_FLOAT_EQ(sun->intensity(), 1.2f);
    // The y part is -sin(50 degrees), about -0.77.
    EXPECT_LT(sun->direction().y, -0.7f);  // pitched 50 degrees down
    EXPECT_TRUE(RenderSettings::fog());
    EXPECT_EQ(RenderSettings::fogMode(), FogMode::Exponential);
    EXPECT_NEAR(RenderSettings::fogColor().r, 0xaa / 255.0f, 1e-4f);
    MeshRenderer* box = harness->Get<MeshRenderer>("Box");
    ASSERT_TRUE(box->mesh());
    // A box is centred on its origin, so a size of 2 along x reaches to 1.
    EXPECT_NEAR(box->mesh()->boundsMax().x, 1, 1e-5f);
    ASSERT_TRUE(box->sharedMaterial());
    // A colour written directly in the component gives the renderer a material of that colour.
    EXPECT_EQ(box->sharedMaterial()->color(), Color(1, 0, 0));
    MeshRenderer* rock = harness->Get<MeshRenderer>("Rock");
    EXPECT_EQ(rock->mesh()->triangleCount(), 1u);
    EXPECT_FALSE(rock->castShadows());
    // Normals of a mesh file without them follow its winding.
    EXPECT_LT(rock->mesh()->vertices()[0].normal.z, -0.99f);
    EXPECT_EQ(harness->Get<SpriteRenderer>("Sky")->sortingOrder(), -5);
    EXPECT_EQ(harness->Get<SpriteRenderer>("Sky")->size(), Vector2(40, 20));
    // The key is written "Space" in the scene and comes back in lower case.
    EXPECT_EQ(harness->Get<KeyboardShortcut>("Button")->key(), "space");
}

TEST_F(RenderContent, BadValuesStopTheLoadNamingFileObjectAndField) {
    // Some values are wrong only in combination: a shape beside a mesh, a colour beside a
    // material, or a far plane of 5 behind a near plane of 10. In the last case the mesh file is
    // valid in itself but has no parts, which a skinned body needs.
    struct Case {
        const char* component;
        const char* field;
    } cases[] = {
        {R"({"type": "MeshRenderer", "shape": "cube"})", "shape"},
        {R"({"type": "MeshRenderer", "shape": "box", "size": [1, -1, 1]})", "size"},
        {R"({"type": "MeshRenderer", "shape": "box", "mesh": "meshes/tri.json"})", "mesh"},
        {R"({"type": "MeshRenderer", "shape": "sphere", "textureMetres": true})", "textureMetres"},
        {R"({"type": "MeshRenderer", "material": "materials/none.json"})", "material"},
        {R"({"type": "MeshRenderer", "material": "materials/skin.json", "color": "#00ff00"})", "color"},
        {R"({"type": "Camera", "fieldOfView": 0})", "fieldOfView"},
        {R"({"type": "Camera", "nearClipPlane": 10, "farClipPlane": 5})", "farClipPlane"},
        {R"({"type": "Light", "shadows": "blurry"})", "shadows"},
        {R"({"type": "RenderSettings", "fogMode": "thick"})", "fogMode"},
        {R"({"type": "SpriteRenderer", "pixelsPerUnit": 0})", "pixelsPerUnit"},
        {R"({"type": "KeyboardShortcut", "key": "hyper"})", "key"},
        {R"({"type": "KeyboardShortcut"})", "key"},
        {R"({"type": "SkinnedMeshRenderer", "sharedMesh": "meshes/tri.json"})", "parts"},
    };
    for (const Case& c : cases) {
        // Wraps the component in an object called Thing, the name the error has to contain.
        std::string err = Load(std::string(R"([{"name": "Thing", "components": [)") + c.component + "]}]");
        SCOPED_TRACE(c.component);
        // Only the names are searched for, so the wording of the message can change freely.
        EXPECT_NE(err.find("scenes/test.json"), std::string::npos) << err;
        EXPECT_NE(err.find("Thing"), std::string::npos) << err;
        EXPECT_NE(err.find(c.field), std::string::npos) << err;
        harness.reset();
    }
}

TEST_F(RenderContent, AMeshFileOrBodyPartWithBadGeometryNamesItsOwnFile) {
    // With two vertices the valid indices are 0 and 1, so the 2 points past the end.
    Write("meshes/bad.json", R"({"vertices": [[0,0,0],[1,0,0]], "triangles": [0, 1, 2]})");
    // This part names a bone and a slot but no shape.
    Write("meshes/badbody.json", R"({"parts": [{"bone": "Hips", "slot": 0}]})");
    // The scene itself is well formed, so the error has to lead to the mesh file where the mistake
    // is.
    std::string err = Load(R"([{"name": "A", "components": [{"type": "MeshRenderer", "mesh": "meshes/bad.json"}]}])");
    EXPECT_NE(err.find("meshes/bad.json"), std::string::npos) << err;
    EXPECT_NE(err.find("triangles"), std::string::npos) << err;
    harness.reset();
    err = Load(R"([{"name": "B", "components": [{"type": "SkinnedMeshRenderer", "sharedMesh": "meshes/badbody.json"}]}])");
    EXPECT_NE(err.find("meshes/badbody.json"), std::string::npos) << err;
    EXPECT_NE(err.find("parts"), std::string::npos) << err;
}

// Adds two characters with identical skeletons, body and materials, one of them named Ragdoll, so
// that tests can compare two renderers that use the same body mesh.
class RenderSkinned : public RenderContent {
protected:
    void SetUp() override {
        // Must run first: it creates the directory and the material and mesh files that the
        // characters name.
        RenderContent::SetUp();
        const char* character = R"({"name": "%s", "children": [
            {"name": "Hips", "position": [0, 1, 0], "children": [
                {"name": "Spine", "position": [0, 0.3, 0], "children": [{"name": "Head", "position": [0, 0.3, 0]}]}]}],
            "components": [{"type": "SkinnedMeshRenderer", "sharedMesh": "meshes/body.json",
                            "materials": ["materials/skin.json", "materials/skin.json", "materials/cloth.json"]}]})";
        // The template with the name filled in must fit into 1024 bytes, since snprintf cuts
        // longer text off and the JSON would then be incomplete.
        char a[1024], b[1024];
        std::snprintf(a, sizeof a, character, "Character");
        std::snprintf(b, sizeof b, character, "Ragdoll");
        ASSERT_EQ(Load(std::string("[") + a + "," + b + "]"), "");
        // Without a context the renderer draws nothing but still lets go of destroyed bones.
        harness->runtime().AddSystem<Renderer>(&harness->runtime());
        harness->Step();
        main = harness->Get<SkinnedMeshRenderer>("Character");
        ragdoll = harness->Get<SkinnedMeshRenderer>("Ragdoll");
        ASSERT_NE(main, nullptr);
        ASSERT_NE(ragdoll, nullptr);
    }
    // Plain pointers to components that belong to the harness; they are valid only until it is
    // reset in TearDown.
    SkinnedMeshRenderer* main = nullptr;
    SkinnedMeshRenderer* ragdoll = nullptr;
};

TEST_F(RenderSkinned, PartsFollowTheirBonesByPath) {
    // Bones are listed in part order, not slot order: hips, head, and then the renderer's own
    // transform for ".".
    ASSERT_EQ(main->bones().size(), 3u);
    EXPECT_EQ(main->bones()[0], &harness->Find("Character/Hips")->transform());
    EXPECT_EQ(main->bones()[1], &harness->Find("Character/Hips/Spine/Head")->transform());
    EXPECT_EQ(main->bones()[2], main->transform());
    EXPECT_EQ(main->sharedMesh()->slotCount(), 3);
    EXPECT_EQ(main->MaterialForSlot(2)->color(), Color(0.1f, 0.2f, 0.8f));
    // The highest slot is 2; asking past the end gives null, not the last material.
    EXPECT_EQ(main->MaterialForSlot(3), nullptr);

    // A new body mesh rebinds; a bone it names that the skeleton lacks follows the root.
    Write("meshes/other.json", R"({"parts": [{"bone": "Hips/Tail", "shape": "box", "slot": 0},
                                             {"bone": "Hips/Spine", "shape": "box", "slot": 1}]})");
    main->SetSharedMesh(harness->assets().Load<SkinnedMesh>("meshes/other.json"));
    ASSERT_EQ(main->bones().size(), 2u);
    EXPECT_EQ(main->bones()[0], main->transform());
    EXPECT_EQ(main->bones()[1], &harness->Find("Character/Hips/Spine")->transform());

    // A destroyed bone is let go of before it is freed.
    harness->runtime().Destroy(harness->Find("Character/Hips/Spine"));
    harness->Step();
    // The entry falls back to the root, just as for a bone that was never found, and the list
    // keeps its length.
    EXPECT_EQ(main->bones()[1], main->transform());
}

TEST_F(RenderSkinned, OneMaterialListDressesBothRenderersWithTheSameObjects) {
    auto skin = std::make_shared<Material>(Color(0.9f, 0.7f, 0.6f));
    auto hair = std::make_shared<Material>(Color(0.2f, 0.1f, 0.0f));
    auto cloth = harness->assets().Load<Material>("materials/cloth.json");
    std::vector<AssetRef<Material>> local = {skin, hair, cloth};
    main->SetSharedMaterials(local);
    ragdoll->SetSharedMaterials(local);
    // Compares the material references, not their colours: equal colours in separate objects would
    // not be enough.
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(main->MaterialForSlot(slot), ragdoll->MaterialForSlot(slot));
    // A new hair colour shows on both as soon as both get the list again.
    local[1] = std::make_shared<Material>(Color(0.9f, 0.9f, 0.1f));
    main->SetSharedMaterials(local);
    ragdoll->SetSharedMaterials(local);
    EXPECT_EQ(main->MaterialForSlot(1)->color(), Color(0.9f, 0.9f, 0.1f));
    EXPECT_EQ(ragdoll->MaterialForSlot(1), main->MaterialForSlot(1));
}

}  // namespace
