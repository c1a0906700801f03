/*
 * Checks how stored skin, hair and cloth indices become meshes and materials on the animated body
 * and the ragdoll, using small content written to disk for each test. SetUp writes the files,
 * builds the harness over their directory, fills GameDatabase and instantiates the prefab. A test
 * then stores indices, calls DressUpCharacter and lets ExpectDressed compare both renderers with
 * the named assets. Further tests cover indices out of range, a mesh that cannot be parsed and
 * prefabs whose colour lists are refused on loading.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Harness.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/character/CharacterStyleManager.h"
#include "game/data/DataTestContent.h"
#include "game/data/GameDatabase.h"

using namespace salto;

namespace {

// The character as its prefab holds it: the style manager on the root, the animated body and the
// ragdoll each with a skinned renderer of their own.
const char* CHARACTER_PREFAB = R"({"root": {"name": "Character",
  "components": [{"type": "CharacterStyleManager",
    "_mainMeshRenderer": {"ref": "Model"}, "_ragdollMeshRenderer": {"ref": "Ragdoll"},
    "_skinMaterials": ["materials/skin0.json", "materials/skin1.json"],
    "_hairMaterials": ["materials/hair0.json", "materials/hair1.json", "materials/hair2.json"]}],
  "children": [
    {"name": "Model", "components": [{"type": "SkinnedMeshRenderer"}]},
    {"name": "Ragdoll", "components": [{"type": "SkinnedMeshRenderer"}]}]}})";

// Three parts, one per slot, all on the root bone.
nlohmann::json Body(float size) {
    // A braced list becomes a JSON object only when each element is a pair that starts with a
    // string; the list under "parts" holds whole objects, so it becomes an array. Size sets every
    // measure: 0.1 gives a capsule of radius 0.1 and height 0.4, 0.2 doubles both, which keeps
    // bodyA and bodyB different.
    return {{"parts",
             {{{"bone", "."}, {"shape", "sphere"}, {"radius", size}, {"slot", 0}},
              {{"bone", "."}, {"shape", "box"}, {"size", {size, size, size}}, {"slot", 1}},
              {{"bone", "."}, {"shape", "capsule"}, {"radius", size}, {"height", 4 * size}, {"slot", 2}}}}};
}

class StyleFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameDatabase::ResetForTests();
        Preferences::Use(&store);
        // All seven materials have the same colour, so only the identity of the objects can tell
        // them apart, and that is what ExpectDressed compares.
        for (const char* m : {"skin0", "skin1", "hair0", "hair1", "hair2", "clothA", "clothB"})
            data.Write(std::string("materials/") + m + ".json", {{"color", "#808080"}});
        data.Write("meshes/bodyA.json", Body(0.1f));
        data.Write("meshes/bodyB.json", Body(0.2f));
        data.Write("data/Cloth0.json", Cloth("meshes/bodyA.json", "materials/clothA.json"));
        data.Write("data/Cloth1.json", Cloth("meshes/bodyB.json", "materials/clothB.json"));
        data.WriteText("prefabs/character.json", CHARACTER_PREFAB);

        // The harness is held by pointer because it can be built only after the directory has its
        // content, and so that TearDown can destroy it at a chosen moment.
        harness = std::make_unique<Harness>(data.dir());
        GameDatabase::Init(data.Load());
        ASSERT_TRUE(GameDatabase::isInit());
        std::string error;
        character = SceneLoader::Instantiate(harness->runtime(), harness->assets(), "prefabs/character.json",
                                             nullptr, &error);
        ASSERT_NE(character, nullptr) << error;
        style = character->GetComponent<CharacterStyleManager>();
        model = character->transform().Find("Model")->gameObject()->GetComponent<SkinnedMeshRenderer>();
        ragdoll = character->transform().Find("Ragdoll")->gameObject()->GetComponent<SkinnedMeshRenderer>();
    }
    void TearDown() override {
        character = nullptr;
        // The harness goes first, while the database and the preference store its components were
        // set up with are still in place. The store is a member and outlives this call, but
        // Preferences must let go of it before the fixture ends.
        harness.reset();
        GameDatabase::ResetForTests();
        Preferences::Use(nullptr);
    }

    static nlohmann::json Cloth(const std::string& mesh, const std::string& material) {
        return {{"_coinPrice", 0}, {"_mesh", mesh}, {"_material", material}, {"_shopIcon", nullptr}};
    }
    // The shared pointer from Load is dropped on return, so the result is for comparing addresses
    // and gives no ownership. The same holds for Mesh.
    const Material* M(const std::string& name) {
        return harness->assets().Load<Material>("materials/" + name + ".json").get();
    }
    const SkinnedMesh* Mesh(const std::string& name) {
        return harness->assets().Load<SkinnedMesh>("meshes/" + name + ".json").get();
    }
    // Both copies wear exactly these: the same mesh, and the same three material objects.
    void ExpectDressed(const char* skin, const char* hair, const char* cloth, const char* mesh) {
        for (SkinnedMeshRenderer* r : {model, ragdoll}) {
            SCOPED_TRACE(r->gameObject()->name());
            // An assert, not an expectation: with fewer than three materials the indexing below
            // would run past the end. Slot order is skin, hair, cloth.
            ASSERT_EQ(r->sharedMaterials().size(), 3u);
            EXPECT_EQ(r->sharedMaterials()[0].get(), M(skin));
            EXPECT_EQ(r->sharedMaterials()[1].get(), M(hair));
            EXPECT_EQ(r->sharedMaterials()[2].get(), M(cloth));
            EXPECT_EQ(r->sharedMesh().get(), Mesh(mesh));
        }
    }

    MemoryPreferenceStore store;
    datatest::DataTestContent data;
    std::unique_ptr<Harness> harness;
    Object* character = nullptr;
    CharacterStyleManager* style = nullptr;
    SkinnedMeshRenderer* model = nullptr;
    SkinnedMeshRenderer* ragdoll = nullptr;
};

}  // namespace

// Only the skin is chosen here; hair and cloth come out as entry 0 without anything having been
// stored for them.
TEST_F(StyleFixture, BothCopiesWearTheStoredChoicesInSharedMaterials) {
    GameDatabase::ChangeCurrentSkinColorIndex(1);
    style->DressUpCharacter();
    ExpectDressed("skin1", "hair0", "clothA", "bodyA");
    // ExpectDressed reads the material list; this asks through the slot lookup instead, and both
    // copies must give the same object there too.
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(model->MaterialForSlot(slot), ragdoll->MaterialForSlot(slot)) << "slot " << slot;
}

TEST_F(StyleFixture, NewSelectionsChangeBothCopiesAtOnce) {
    style->DressUpCharacter();
    ExpectDressed("skin0", "hair0", "clothA", "bodyA");

    // As the clothes page does: store the choice, then dress again.
    GameDatabase::ChangeCurrentHairColorIndex(2);
    style->DressUpCharacter();
    ExpectDressed("skin0", "hair2", "clothA", "bodyA");

    // The cloth index brings a mesh as well as a material, so both change together, while the hair
    // chosen before stays.
    GameDatabase::ChangeCurrentClothIndex(1);
    style->DressUpCharacter();
    ExpectDressed("skin0", "hair2", "clothB", "bodyB");
}

TEST_F(StyleFixture, StoredIndicesOutsideTheListsFallBackToTheFirstEntry) {
    // The prefab lists two skins and three hairs, so 2 and 3 are the first indices past their
    // ends. Each index falls back by itself: in the second row skin -1 becomes skin0, while hair 1
    // and cloth 1 are still worn.
    struct Case {
        int skin, hair, cloth;
        const char *skinName, *hairName, *clothName, *meshName;
    } cases[] = {
        {2, 3, 4, "skin0", "hair0", "clothA", "bodyA"},  // one past each list
        {-1, 1, 1, "skin0", "hair1", "clothB", "bodyB"},
        {1, 99, -5, "skin1", "hair0", "clothA", "bodyA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.skin << " " << c.hair << " " << c.cloth);
        GameDatabase::ChangeCurrentSkinColorIndex(c.skin);
        GameDatabase::ChangeCurrentHairColorIndex(c.hair);
        GameDatabase::ChangeCurrentClothIndex(c.cloth);
        style->DressUpCharacter();
        ExpectDressed(c.skinName, c.hairName, c.clothName, c.meshName);
    }
}

TEST_F(StyleFixture, ADamagedClothMeshKeepsTheBodyItHad) {
    // This first dressing gives both copies bodyA, the body they are expected to keep.
    style->DressUpCharacter();
    // The array is never closed, so the text is not valid JSON and the mesh cannot be parsed.
    data.WriteText("meshes/bodyC.json", "{\"parts\": [");
    data.Write("data/Cloth2.json", Cloth("meshes/bodyC.json", "materials/clothB.json"));
    // The database was filled before Cloth2.json was written in this form, so it is emptied and
    // loaded again to pick the entry up.
    GameDatabase::ResetForTests();
    GameDatabase::Init(data.Load());
    GameDatabase::ChangeCurrentClothIndex(2);
    GameDatabase::ChangeCurrentHairColorIndex(1);
    style->DressUpCharacter();
    // The failed mesh does not stop the rest: the new hair and the cloth's own material are put on
    // over the old body.
    ExpectDressed("skin0", "hair1", "clothB", "bodyA");
}

TEST_F(StyleFixture, ColourListsMustNameMaterials) {
    // Both lists are raw JSON pasted into the prefab text. The rows try an empty list for each
    // field, a null entry and a path with no file; the other list stays valid, so the error can
    // only be about the named field.
    struct Case {
        const char* skin;
        const char* hair;
        const char* field;
    } cases[] = {
        {"[]", R"(["materials/hair0.json"])", "_skinMaterials"},
        {R"(["materials/skin0.json"])", "[]", "_hairMaterials"},
        {R"(["materials/skin0.json", null])", R"(["materials/hair0.json"])", "_skinMaterials"},
        {R"(["materials/skin0.json"])", R"(["materials/nowhere.json"])", "_hairMaterials"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        data.WriteText("prefabs/broken.json",
                       std::string(R"({"root": {"name": "Character", "components": [{"type": "CharacterStyleManager",
                           "_mainMeshRenderer": {"ref": "."}, "_ragdollMeshRenderer": {"ref": "."},
                           "_skinMaterials": )") + c.skin + R"(, "_hairMaterials": )" + c.hair +
                           R"(}, {"type": "SkinnedMeshRenderer"}]}})");
        // Each round rewrites the same path, so the cache is cleared to keep an earlier round's
        // prefab from being used again.
        harness->assets().ClearCache();
        std::string error;
        Object* o = SceneLoader::Instantiate(harness->runtime(), harness->assets(), "prefabs/broken.json", nullptr,
                                             &error);
        EXPECT_EQ(o, nullptr);
        EXPECT_NE(error.find("prefabs/broken.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}
