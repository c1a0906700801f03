// The shipped Hills location styled as a level starts in it: the night look shows every night
// object and recolours the scene from the location's data; low detail turns shadows and wind off.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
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

// Boots the real game on an in-memory preference store and compares what a started level shows
// with the values in its location's data. A test sets the day time, starts a level and inspects
// scene objects by path, so the content's object names matter here too. Later changes of day time
// or detail are followed by Reload before the scene is inspected again. The database, settings,
// location loader and render settings are static state that outlives a test, so the fixture clears
// them around the harness.
class LocationLook : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::Use(&store);
        GameDatabase::ResetForTests();
        SettingsManager::ResetForTests();
        LocationLoader::ResetForTests();
        harness = std::make_unique<Harness>();
        // An empty string means success. A fatal failure here skips the test body but still runs
        // TearDown.
        ASSERT_EQ(SetUpEngine(harness->runtime(), {}).error, "");
        ASSERT_EQ(BootGame(harness->runtime(), harness->assets()), "");
    }
    void TearDown() override {
        // The harness goes first, so its objects are destroyed while the statics and the store
        // they may use are still in place.
        harness.reset();
        LocationLoader::ResetForTests();
        SettingsManager::ResetForTests();
        GameDatabase::ResetForTests();
        RenderSettings::Reset();
        // The store is a member of the fixture and dies with it, so the static pointer must be
        // dropped here.
        Preferences::Use(nullptr);
    }

    // Follows the first level's location number, the same index 0 the night test starts, so the
    // expected values come from the location actually loaded.
    const LocationData& Hills() {
        const GameLevelData& level = *GameDatabase::gameLevels()[0].data;
        return *GameDatabase::locations()[static_cast<std::size_t>(level.locationNumber())];
    }
    // Lists direct children without filtering out inactive ones, which the checks for hidden
    // objects depend on. The path must exist.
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
    // Day time and detail are set before StartLevel because the look is checked straight after it,
    // with no frame in between.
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
    // Guards the loop below, which would pass on an empty list.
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

// The harbour's two lighthouses sweep their beams round the tower by night, steadily and out of step,
// each beam's bright end staying on its lamp.
TEST_F(LocationLook, TheHarbourLighthouseBeamsTurnByNight) {
    GameDatabase::ChangeCurrentDayTime(DayTime::Night);
    harness->runtime().SetPicturesWatched(true);  // the beams are only drawn
    // Levels count from 0, so this is the sixteenth.
    constexpr int FIRST_HARBOUR_LEVEL = 15;
    ASSERT_EQ(StartLevel(harness->runtime(), FIRST_HARBOUR_LEVEL, GameMode::Standard).error, "");
    struct Lighthouse {
        const char* name;
        Transform* pivot = nullptr;
        Transform* beam = nullptr;
        float turnSeconds = 0;
    } lighthouses[] = {{"West"}, {"East"}};
    for (Lighthouse& l : lighthouses) {
        const std::string pivot = std::string("Location/NightObjects/") + l.name + "LighthouseBeams";
        const std::string sweep = pivot + "/" + l.name + "LighthouseSweep";
        ASSERT_NE(harness->Find(pivot), nullptr) << pivot;
        l.pivot = &harness->Find(pivot)->transform();
        ASSERT_TRUE(l.pivot->gameObject()->activeInHierarchy()) << pivot;
        Animator* turn = harness->Get<Animator>(sweep);
        ASSERT_NE(turn, nullptr) << sweep;
        ASSERT_FALSE(turn->controller()->states().empty());
        // The clip's length is taken as the time of one full turn.
        l.turnSeconds = turn->controller()->states()[0].clip->length();
        ASSERT_GT(l.turnSeconds, 4.0f) << "a slow sweep";
        l.beam = &harness->Find(sweep + "/" + l.name + "LighthouseBeam1")->transform();
    }
    // Where a beam points, seen from above, in degrees.
    auto heading = [](const Transform& beam) { return std::atan2(beam.right().z, beam.right().x) * math::RAD2DEG; };
    // Headings lie within -180..180, so adding 720 keeps the dividend positive: from 170 to -100
    // gives 450, which wraps to 90.
    auto turned = [](float from, float to) { return std::fmod(to - from + 720.0f, 360.0f); };
    harness->Step();
    float before[2], tilt[2];
    for (int i = 0; i < 2; ++i) {
        before[i] = heading(*lighthouses[i].beam);
        tilt[i] = lighthouses[i].beam->right().y;
    }
    // The remainder is the shortest signed gap: 175 and -175 differ by 350, which becomes -10 and
    // would fail.
    EXPECT_GT(std::fabs(std::remainder(before[0] - before[1], 360.0f)), 20.0f) << "the lights sweep in step";

    // A quarter turn in a quarter of the turn's time, about the upright axis, the lamp end kept.
    harness->Advance(lighthouses[0].turnSeconds / 4);
    for (int i = 0; i < 2; ++i) {
        const Lighthouse& l = lighthouses[i];
        // Both beams get the same time, a quarter of the first one's turn. With turns of 9 and 12
        // seconds the second should move 67.5 degrees.
        const float expected = 90.0f * lighthouses[0].turnSeconds / l.turnSeconds;
        const float t = turned(before[i], heading(*l.beam));
        // Either direction of turning counts, since 270 folds to 90. This works while the expected
        // angle is at most 180.
        EXPECT_NEAR(std::fmin(t, 360.0f - t), expected, 3.0f) << l.name;
        // Only a turn about the upright axis leaves this component unchanged.
        EXPECT_NEAR(l.beam->right().y, tilt[i], 1e-4f) << l.name << " stays at its tilt";
        // Stepping back half the sprite's length from its middle reaches the lamp end: a length of
        // 8 means 4 units.
        const float halfLength = 0.5f * l.beam->gameObject()->GetComponent<SpriteRenderer>()->size().x;
        EXPECT_LT(math::Distance(l.beam->position() - l.beam->right() * halfLength, l.pivot->position()), 0.01f)
            << l.name << "'s bright end left the lamp";
    }

    // By day the beams are off.
    GameDatabase::ChangeCurrentDayTime(DayTime::Day);
    LocationLoader::CurrentLocation()->Reload();
    // Checked through the hierarchy because the pivots sit under NightObjects, so a switched-off
    // parent counts as well.
    for (const Lighthouse& l : lighthouses) EXPECT_FALSE(l.pivot->gameObject()->activeInHierarchy()) << l.name;
}

}  // namespace
}  // namespace salto
