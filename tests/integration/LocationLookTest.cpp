// The shipped Hills location styled as a level starts in it: the night look shows every night
// object and recolours the scene from the location's data; low detail turns shadows and wind off.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Harness.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WindZone.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameLevelData.h"
#include "game/data/LocationData.h"
#include "game/data/SettingsManager.h"
#include "game/level/LevelBoot.h"
#include "game/world/GameLocation.h"
#include "game/world/LocationLoader.h"

namespace salto {
namespace {

class LocationLook : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::Use(&store);
        GameDatabase::ResetForTests();
        SettingsManager::ResetForTests();
        LocationLoader::ResetForTests();
        harness = std::make_unique<Harness>();
        ASSERT_EQ(SetUpEngine(harness->runtime(), {}).error, "");
        ASSERT_EQ(BootGame(harness->runtime(), harness->assets()), "");
    }
    void TearDown() override {
        harness.reset();
        LocationLoader::ResetForTests();
        SettingsManager::ResetForTests();
        GameDatabase::ResetForTests();
        RenderSettings::Reset();
        Preferences::Use(nullptr);
    }

    const LocationData& Hills() {
        const GameLevelData& level = *GameDatabase::gameLevels()[0].data;
        return *GameDatabase::locations()[static_cast<std::size_t>(level.locationNumber())];
    }
    std::vector<Object*> Children(const char* path) {
        std::vector<Object*> out;
        for (Transform* t : harness->Find(path)->transform().children()) out.push_back(t->gameObject());
        return out;
    }
    Light* Sun() { return harness->Find("Location/Sun")->GetComponent<Light>(); }

    MemoryPreferenceStore store;
    std::unique_ptr<Harness> harness;
};

TEST_F(LocationLook, ALevelByNight) {
    GameDatabase::ChangeCurrentDayTime(DayTime::Night);
    SettingsManager::SetHighDetailOnState(true);
    ASSERT_EQ(StartLevel(harness->runtime(), 0, GameMode::Standard).error, "");
    const LocationData& hills = Hills();
    EXPECT_EQ(Sun()->color(), hills.lightColorNight());
    EXPECT_FLOAT_EQ(Sun()->intensity(), hills.lightIntensiveNight());
    EXPECT_EQ(RenderSettings::fogColor(), hills.fogColorNight());
    EXPECT_EQ(harness->Get<SpriteRenderer>("Location/Sky")->sprite(), hills.skySpriteNight());
    EXPECT_EQ(harness->Get<SpriteRenderer>("Location/Grass/Tuft001")->color(), hills.grassColorNight());
    const std::vector<Object*> night = Children("Location/NightObjects");
    ASSERT_GT(night.size(), 10u) << "the moon, lit windows and lamps";
    for (Object* o : night) EXPECT_TRUE(o->activeSelf()) << o->name();
    for (Object* o : Children("Location/DayObjects")) EXPECT_FALSE(o->activeSelf()) << o->name();
    EXPECT_EQ(Sun()->shadows(), LightShadows::Hard);
    EXPECT_NE(WindZone::main(), nullptr);

    harness->Step();
    GameLocation* location = LocationLoader::CurrentLocation();
    ASSERT_NE(location, nullptr) << "announced before its first frame";
    EXPECT_EQ(location, harness->Get<GameLocation>("Location"));

    // The next styling by day with low detail: the day look, no shadows, no wind.
    GameDatabase::ChangeCurrentDayTime(DayTime::Day);
    SettingsManager::SetHighDetailOnState(false);
    location->Reload();
    EXPECT_EQ(Sun()->color(), hills.lightColorDay());
    for (Object* o : Children("Location/NightObjects")) EXPECT_FALSE(o->activeSelf()) << o->name();
    for (Object* o : Children("Location/DayObjects")) EXPECT_TRUE(o->activeSelf()) << o->name();
    EXPECT_EQ(Sun()->shadows(), LightShadows::None);
    EXPECT_EQ(WindZone::main(), nullptr);
}

}  // namespace
}  // namespace salto
