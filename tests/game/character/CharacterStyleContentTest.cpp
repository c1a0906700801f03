/*
 * Dresses the character prefab from the content on disk and checks what its skinned renderers
 * wear. SetUp loads the database, then instantiates the prefab and gathers its style manager and
 * renderers. The test works through stored indices: it sets cloth, skin and hair in GameDatabase,
 * calls DressUpCharacter, which takes no arguments, and compares the renderers with assets it
 * loads by path itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Harness.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/character/CharacterStyleManager.h"
#include "game/data/GameDatabase.h"

using namespace salto;

// The shipped character dressed from the shipped content database.
class StyleContentFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GameDatabase::ResetForTests();
        Preferences::Use(&store);
        harness.runtime().AddSystem<PhysicsWorld>();
        harness.runtime().AddSystem<AnimationSystem>();
        std::shared_ptr<const GameDatabaseData> data;
        // TryLoad returns its error as text, empty on success, so the assert ends SetUp before
        // Init is given data that failed to load.
        std::string error = harness.assets().TryLoad<GameDatabaseData>(GameDatabaseData::CONTENT_PATH, data);
        ASSERT_EQ(error, "");
        GameDatabase::Init(data);
        character = SceneLoader::Instantiate(harness.runtime(), harness.assets(), "prefabs/character.json", nullptr,
                                             &error);
        ASSERT_NE(character, nullptr) << error;
        style = character->GetComponentInChildren<CharacterStyleManager>(true);
        ASSERT_NE(style, nullptr);
        character->GetComponentsInChildren(renderers, true);
    }
    // Preferences holds the address of store, a member of this fixture, so it must be withdrawn
    // before the fixture is destroyed.
    void TearDown() override {
        GameDatabase::ResetForTests();
        Preferences::Use(nullptr);
    }

    MemoryPreferenceStore store;
    Harness harness;
    Object* character = nullptr;
    CharacterStyleManager* style = nullptr;
    std::vector<SkinnedMeshRenderer*> renderers;
};

TEST_F(StyleContentFixture, EveryClothAndColourDressesBothCopies) {
    ASSERT_EQ(renderers.size(), 2u);
    const int skins = style->skinColorCount();
    const int hairs = style->hairColorCount();
    ASSERT_GT(skins, 1);
    ASSERT_GT(hairs, 1);
    const auto& clothes = GameDatabase::clothes();
    ASSERT_FALSE(clothes.empty());
    // Every cloth, and along them every skin and hair colour (the hair from the other end).
    const std::size_t rounds = std::max({clothes.size(), static_cast<std::size_t>(skins), static_cast<std::size_t>(hairs)});
    // With 5 clothes, 3 skins and 4 hairs, say, there are 5 rounds, and round 4 wears cloth 4,
    // skin 1 and hair 3. The longest list sets the count and the shorter ones wrap, so no entry is
    // left out.
    for (std::size_t n = 0; n < rounds; ++n) {
        const std::size_t k = n % clothes.size();
        const int skinColour = static_cast<int>(n) % skins;
        const int hairColour = hairs - 1 - static_cast<int>(n) % hairs;
        SCOPED_TRACE("cloth " + std::to_string(k) + ", skin " + std::to_string(skinColour) + ", hair " +
                     std::to_string(hairColour));
        GameDatabase::ChangeCurrentClothIndex(static_cast<int>(k));
        GameDatabase::ChangeCurrentSkinColorIndex(skinColour);
        GameDatabase::ChangeCurrentHairColorIndex(hairColour);
        style->DressUpCharacter();
        // The materials are found by number, so the prefab's lists must hold skin_0, skin_1 and so
        // on in that order. The checks below compare shared pointers: an equal copy of an asset
        // would fail.
        auto mesh = harness.assets().Load<SkinnedMesh>(clothes[k].data->mesh());
        auto cloth = harness.assets().Load<Material>(clothes[k].data->material());
        auto skin = harness.assets().Load<Material>("materials/character/skin_" + std::to_string(skinColour) + ".json");
        auto hair = harness.assets().Load<Material>("materials/character/hair_" + std::to_string(hairColour) + ".json");
        // Every body uses the three slots and nothing beyond them.
        EXPECT_EQ(mesh->slotCount(), 3);
        for (SkinnedMeshRenderer* r : renderers) {
            EXPECT_EQ(r->sharedMesh(), mesh);
            ASSERT_EQ(r->sharedMaterials().size(), 3u);
            EXPECT_EQ(r->sharedMaterials()[0], skin);
            EXPECT_EQ(r->sharedMaterials()[1], hair);
            EXPECT_EQ(r->sharedMaterials()[2], cloth);
        }
    }
}
