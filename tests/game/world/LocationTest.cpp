// The location loader and the location's day and night look, on two small location scenes: a
// meadow (scene 1, shared by locations 0 and 2) and a low-quality beach (scene 2, location 1).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Harness.h"
#include "engine/core/Object.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/DataTestContent.h"
#include "game/data/GameDatabase.h"
#include "game/data/SettingsManager.h"
#include "game/world/GameLocation.h"
#include "game/world/LocationLoader.h"

namespace salto {
namespace {

using nlohmann::json;

// Each day value differs from its night partner, so a look that picked the wrong half of the data
// fails the comparison.
const Color DAY_LIGHT{1.0f, 0.9f, 0.8f, 1}, NIGHT_LIGHT{0.3f, 0.4f, 0.9f, 1};
const Color DAY_FOG{0.7f, 0.8f, 0.9f, 1}, NIGHT_FOG{0.05f, 0.05f, 0.2f, 1};
const Color DAY_MOUNTAINS{0.5f, 0.6f, 0.7f, 1}, NIGHT_MOUNTAINS{0.1f, 0.1f, 0.3f, 1};
const Color DAY_CLOUDS{1, 1, 1, 1}, NIGHT_CLOUDS{0.3f, 0.3f, 0.45f, 1};
const Color DAY_GRASS{0.3f, 0.7f, 0.3f, 1}, NIGHT_GRASS{0.1f, 0.2f, 0.15f, 1};
constexpr float DAY_INTENSITY = 1.2f, NIGHT_INTENSITY = 0.4f;

// Four plain numbers in braces become a JSON array. An object would need each element to be a pair
// that starts with a string.
json Rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// Fills in the day half and the night half in full, so the locations built from it differ only in
// the scene they point to.
json LocationDataJson(int sceneIndex) {
    return {{"_sceneIndex", sceneIndex},
            {"_fogColorDay", Rgba(DAY_FOG)},
            {"_lightColorDay", Rgba(DAY_LIGHT)},
            {"_lightIntensiveDay", DAY_INTENSITY},
            {"_mountainsColorDay", Rgba(DAY_MOUNTAINS)},
            {"_mountainsSpriteDay", "sprites/mountains_day.png"},
            {"_cloudsColorDay", Rgba(DAY_CLOUDS)},
            {"_skySpriteDay", "sprites/sky_day.png"},
            {"_grassColorDay", Rgba(DAY_GRASS)},
            {"_fogColorNight", Rgba(NIGHT_FOG)},
            {"_lightColorNight", Rgba(NIGHT_LIGHT)},
            {"_lightIntensiveNight", NIGHT_INTENSITY},
            {"_mountainsColorNight", Rgba(NIGHT_MOUNTAINS)},
            {"_mountainsSpriteNight", "sprites/mountains_night.png"},
            {"_cloudsColorNight", Rgba(NIGHT_CLOUDS)},
            {"_skySpriteNight", "sprites/sky_night.png"},
            {"_grassColorNight", Rgba(NIGHT_GRASS)}};
}

json Sprite(const std::string& name, const std::string& sprite = "") {
    json c = {{"type", "SpriteRenderer"}};
    // Without a sprite name the field is left out altogether rather than written as an empty path.
    if (!sprite.empty()) c["sprite"] = sprite;
    return {{"name", name}, {"components", {c}}};
}

// Paths start at the scene's root object, so Refs("Clouds", {"Cloud1"}) gives one reference to
// Location/Clouds/Cloud1. The names must match the children that LocationScene creates.
json Refs(const std::string& parent, const std::vector<std::string>& names) {
    json out = json::array();
    for (const auto& n : names) out.push_back({{"ref", "Location/" + parent + "/" + n}});
    return out;
}

// A location scene as the editor would set one up, with every optional part present.
json LocationScene(bool lowQuality) {
    json location = {{"type", "GameLocation"},
                     {"_directionLight", {{"ref", "Location/Sun"}}},
                     {"_skyRenderer", {{"ref", "Location/Sky"}}},
                     {"_mountainsRenderer", {{"ref", "Location/Mountains"}}},
                     {"_cloudMovementSystem", {{"ref", "Location/Clouds"}}},
                     {"_gameObjectsForDay", Refs("DayObjects", {"Laundry", "Sunshade"})},
                     {"_gameObjectsForNight", Refs("NightObjects", {"Moon", "Windows"})},
                     {"_grassSystem", {{"ref", "Location/Grass"}}},
                     {"_windZone", {{"ref", "Location/WindZone"}}},
                     {"LowQualityMode", lowQuality}};
    // One list serves both as the transforms to move and as the renderers to tint, so the two stay
    // in the same order.
    json cloudRefs = Refs("Clouds", {"Cloud1", "Cloud2"});
    json children = {
        {{"name", "Sun"}, {"components", {{{"type", "Light"}, {"shadows", "hard"}}}}},
        Sprite("Sky", "sprites/sky_day.png"),
        Sprite("Mountains", "sprites/mountains_day.png"),
        {{"name", "Clouds"},
         {"components", {{{"type", "CloudMovementSystem"}, {"_cloudTransforms", cloudRefs}, {"_cloudRenderers", cloudRefs}}}},
         {"children", {Sprite("Cloud1"), Sprite("Cloud2")}}},
        {{"name", "Grass"},
         {"components", {{{"type", "GrassSystem"}, {"_grassSpriteRenderers", Refs("Grass", {"Tuft1", "Tuft2", "Tuft3"})}}}},
         {"children", {Sprite("Tuft1"), Sprite("Tuft2"), Sprite("Tuft3")}}},
        {{"name", "DayObjects"}, {"children", {{{"name", "Laundry"}}, {{"name", "Sunshade"}}}}},
        {{"name", "NightObjects"},
         {"children", {{{"name", "Moon"}, {"active", false}}, {{"name", "Windows"}, {"active", false}}}}},
        {{"name", "WindZone"}, {"components", {{{"type", "WindZone"}}}}}};
    // The scene has a single root called Location, on which the references above and the fixture's
    // Find both rely.
    return {{"objects", {{{"name", "Location"}, {"components", {location}}, {"children", children}}}}};
}

class LocationTest : public ::testing::Test {
protected:
    // Location numbers index the database's _locations list, while scene numbers index the list
    // given to Boot. Locations 0 and 2 have different numbers but lead to scene 1.
    static constexpr int MEADOW = 0, BEACH = 1, MEADOW_AGAIN = 2;  // location numbers
    static constexpr int MEADOW_SCENE = 1, BEACH_SCENE = 2;

    // The managers keep static state, so each test first clears what an earlier one left. The
    // content must be complete before NewRun, which loads the database and boots the scenes from
    // it.
    void SetUp() override {
        GameDatabase::ResetForTests();
        SettingsManager::ResetForTests();
        LocationLoader::ResetForTests();
        RenderSettings::Reset();
        Preferences::Use(&store);
        for (const char* sprite : {"sky_day", "sky_night", "mountains_day", "mountains_night"}) {
            const std::string from = std::string(SALTO_CONTENT_DIR) + "/sprites/location/" + sprite + ".png";
            std::filesystem::create_directories(std::filesystem::path(content.dir()) / "sprites");
            // Without an overwrite option copy_file throws if the target exists, so this relies on
            // a fresh content directory for each test.
            std::filesystem::copy_file(from, std::filesystem::path(content.dir()) / "sprites" / (std::string(sprite) + ".png"));
        }
        content.Write("data/Meadow.json", LocationDataJson(MEADOW_SCENE));
        content.Write("data/Beach.json", LocationDataJson(BEACH_SCENE));
        // Only the location list of the stock root data is replaced; the other entries are written
        // back as they were read.
        json root = content.Read(datatest::DataTestContent::ROOT);
        root["_locations"] = {"data/Meadow.json", "data/Beach.json", "data/Meadow.json"};
        content.Write(datatest::DataTestContent::ROOT, root);
        content.Write("scenes/game.json", {{"objects", {{{"name", "Persistent"}}}}});
        content.Write("scenes/meadow.json", LocationScene(false));
        content.Write("scenes/beach.json", LocationScene(true));
        NewRun();
    }
    void TearDown() override {
        // The runtime goes first, while the managers and the preference store its objects may use
        // are still in place. Preferences lets go of the store last, before the store is destroyed
        // with the fixture.
        harness.reset();
        LocationLoader::ResetForTests();
        GameDatabase::ResetForTests();
        SettingsManager::ResetForTests();
        RenderSettings::Reset();
        Preferences::Use(nullptr);
    }

    // A new runtime with the game scene loaded and kept, as at start-up.
    void NewRun() {
        // Resetting first destroys the old runtime before the new one is built. The assignment
        // alone would construct the second while the first was still alive.
        harness.reset();
        harness = std::make_unique<Harness>(content.dir());
        // The database is static and survives a second NewRun within a test, so it is loaded only
        // the first time. TryLoad returns an error text, and an empty one means success.
        if (!GameDatabase::isInit()) {
            AssetRef<GameDatabaseData> data;
            ASSERT_EQ(harness->assets().TryLoad<GameDatabaseData>(datatest::DataTestContent::ROOT, data), "");
            GameDatabase::Init(data);
        }
        // The order fixes the scene numbers: game is 0, meadow 1 and beach 2. The 0 at the end
        // starts the game scene.
        ASSERT_EQ(harness->Boot({"scenes/game.json", "scenes/meadow.json", "scenes/beach.json"}, 0), "");
        harness->runtime().DontDestroyOnLoad(harness->Find("Persistent"));
        // The event is static too, so subscribing on each run would record one announcement twice.
        // The handler captures the fixture and must not be called after it is gone.
        if (!subscribed) {
            LocationLoader::OnLocationLoaded += [this] { announced.push_back(LocationLoader::CurrentLocation()); };
            subscribed = true;
        }
    }

    // Loads a location the way the scene flow does and steps until it is announced.
    GameLocation* Load(int location) {
        // Counting from before the call covers both ways of loading: a loaded location is
        // announced inside LoadLocation, another one some frames later. If nothing is announced
        // within the limit the result is null.
        const std::size_t before = announced.size();
        LocationLoader::LoadLocation(location);
        harness->StepUntil([&] { return announced.size() > before; }, 10);
        return announced.size() > before ? announced.back() : nullptr;
    }

    Object* Find(const std::string& path) { return harness->Find("Location/" + path); }
    // The lookup is not checked, so the path must exist in the loaded scene and carry a
    // SpriteRenderer.
    SpriteRenderer* SpriteAt(const std::string& path) { return Find(path)->GetComponent<SpriteRenderer>(); }
    Light* Sun() { return Find("Sun")->GetComponent<Light>(); }

    MemoryPreferenceStore store;
    datatest::DataTestContent content;
    std::unique_ptr<Harness> harness;
    std::vector<GameLocation*> announced;
    bool subscribed = false;
};

TEST_F(LocationTest, LoadingTheLoadedLocationReannouncesTheSameObjectInTheSameCall) {
    GameLocation* meadow = Load(MEADOW);
    ASSERT_NE(meadow, nullptr);
    EXPECT_EQ(LocationLoader::CurrentLocation(), meadow);
    EXPECT_EQ(LocationLoader::currentSceneIndex(), MEADOW_SCENE);
    // State the location object holds, which a reload of the scene would lose.
    Object* marker = harness->runtime().CreateObject("Marker", meadow->gameObject());
    // Moves the cloud to a place the scene file does not give it, so a reload would put it back
    // and be noticed.
    Find("Clouds/Cloud1")->transform().SetLocalPosition({5, 6, 7});

    // Locations 0 and 2 share the meadow's scene: each counts as loaded after the other.
    for (int location : {MEADOW, MEADOW_AGAIN, MEADOW}) {
        SCOPED_TRACE(location);
        const std::size_t before = announced.size();
        LocationLoader::LoadLocation(location);
        ASSERT_EQ(announced.size(), before + 1) << "announced within the call";
        EXPECT_EQ(announced.back(), meadow);
        // Further frames would bring out a second, delayed announcement.
        harness->Step(3);
        EXPECT_EQ(announced.size(), before + 1) << "and only once";
        EXPECT_EQ(harness->runtime().activeSceneIndex(), MEADOW_SCENE);
        EXPECT_EQ(harness->Find("Location/Marker"), marker) << "the scene was not reloaded";
    }
    // Only the height is compared, since the cloud system may change x during the steps.
    EXPECT_EQ(Find("Clouds/Cloud1")->transform().localPosition().y, 6);
}

TEST_F(LocationTest, AnotherSceneIsLoadedAndItsOwnLocationAnnounced) {
    GameLocation* meadow = Load(MEADOW);
    ASSERT_NE(meadow, nullptr);
    // Unlike Load, this does not step, so the states between the request and the announcement can
    // be checked one by one: no location at once, the scene change after one frame, the
    // announcement after two.
    LocationLoader::LoadLocation(BEACH);
    EXPECT_EQ(LocationLoader::CurrentLocation(), nullptr) << "the meadow leaves with its scene";
    const std::size_t before = announced.size();
    harness->Step();  // the load takes effect at the end of the frame
    EXPECT_EQ(announced.size(), before) << "announced only when the new location starts";
    harness->Step();
    ASSERT_EQ(announced.size(), before + 1);
    GameLocation* beach = announced.back();
    ASSERT_NE(beach, nullptr);
    // Only the beach scene sets this flag, which proves that the new scene's own object was
    // announced.
    EXPECT_TRUE(beach->LowQualityMode);
    EXPECT_EQ(harness->runtime().activeSceneIndex(), BEACH_SCENE);
    EXPECT_NE(harness->Find("Persistent"), nullptr) << "persistent objects survive the load";
    EXPECT_EQ(Load(MEADOW_AGAIN)->LowQualityMode, false);
}

TEST_F(LocationTest, AFreshRunHasNoLocationLoaded) {
    ASSERT_NE(Load(MEADOW), nullptr);
    // The loader is not reset here, only the runtime is replaced, so what it remembered of the old
    // run must not count as loaded.
    NewRun();
    EXPECT_EQ(LocationLoader::CurrentLocation(), nullptr);
    EXPECT_EQ(LocationLoader::currentSceneIndex(), -1);
    GameLocation* meadow = Load(MEADOW);
    ASSERT_NE(meadow, nullptr) << "the scene is loaded again rather than taken as loaded";
    EXPECT_EQ(harness->runtime().activeSceneIndex(), MEADOW_SCENE);
}

TEST_F(LocationTest, ALocationOutsideTheListLoadsNothing) {
    ASSERT_NE(Load(MEADOW), nullptr);
    // The list has three entries, so 3 is the first number past its end and -1 the last before its
    // start.
    for (int location : {-1, 3}) {
        // This call reports the refusal as a text, whereas the checks after LoadLocation look at
        // what stays: the meadow remains the current location.
        EXPECT_NE(LocationLoader::LoadLocationNow(location), "");
        LocationLoader::LoadLocation(location);
        harness->Step(2);
        EXPECT_EQ(LocationLoader::currentSceneIndex(), MEADOW_SCENE);
        EXPECT_NE(LocationLoader::CurrentLocation(), nullptr);
    }
}

// Shadows and wind need high detail on and low-quality mode off, so just one of the four
// combinations has them.
TEST_F(LocationTest, ShadowsAndWindFollowTheDetailSettingAndTheLocationsQuality) {
    struct Case {
        bool highDetail;
        bool lowQualityMode;
        bool shadowsAndWind;
    } cases[] = {
        {true, false, true},
        {true, true, false},
        {false, false, false},
        {false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("high detail ") + (c.highDetail ? "on" : "off") + ", low-quality mode " +
                     (c.lowQualityMode ? "on" : "off"));
        // The quality flag comes from the scene, so choosing the scene chooses the flag.
        GameLocation* location = Load(c.lowQualityMode ? BEACH : MEADOW);
        ASSERT_NE(location, nullptr);
        SettingsManager::SetHighDetailOnState(c.highDetail);
        location->UpdateQuality();
        EXPECT_EQ(Sun()->shadows(), c.shadowsAndWind ? LightShadows::Hard : LightShadows::None);
        EXPECT_EQ(Find("WindZone")->activeSelf(), c.shadowsAndWind);
        // Reload applies the same, and a switch back and forth leaves no trace.
        SettingsManager::SetHighDetailOnState(!c.highDetail);
        location->Reload();
        SettingsManager::SetHighDetailOnState(c.highDetail);
        location->Reload();
        EXPECT_EQ(Sun()->shadows(), c.shadowsAndWind ? LightShadows::Hard : LightShadows::None);
        EXPECT_EQ(Find("WindZone")->activeSelf(), c.shadowsAndWind);
    }
}

// Night comes first because the scene starts out with the day sprites and day objects showing, so
// the first Reload has to change them. Day then has to bring them back, including white clouds,
// which an untouched sprite would show as well.
TEST_F(LocationTest, DayAndNightLooks) {
    struct Look {
        DayTime dayTime;
        Color light, fog, mountains, clouds, grass;
        float intensity;
        const char* sky;
        const char* mountainsSprite;
        bool dayObjects;
    } looks[] = {
        {DayTime::Night, NIGHT_LIGHT, NIGHT_FOG, NIGHT_MOUNTAINS, NIGHT_CLOUDS, NIGHT_GRASS, NIGHT_INTENSITY,
         "sprites/sky_night.png", "sprites/mountains_night.png", false},
        {DayTime::Day, DAY_LIGHT, DAY_FOG, DAY_MOUNTAINS, DAY_CLOUDS, DAY_GRASS, DAY_INTENSITY, "sprites/sky_day.png",
         "sprites/mountains_day.png", true},
    };
    GameLocation* location = Load(MEADOW);
    ASSERT_NE(location, nullptr);
    // The look is read from this data, so it is handed over before the first Reload.
    location->SetLocationData(GameDatabase::locations()[MEADOW]);
    for (const Look& look : looks) {
        SCOPED_TRACE(look.dayTime == DayTime::Night ? "night" : "day");
        // The day time is changed in the database first, and Reload then applies it to the scene.
        GameDatabase::ChangeCurrentDayTime(look.dayTime);
        location->Reload();
        EXPECT_EQ(Sun()->color(), look.light);
        EXPECT_FLOAT_EQ(Sun()->intensity(), look.intensity);
        EXPECT_EQ(RenderSettings::fogColor(), look.fog);
        EXPECT_EQ(SpriteAt("Sky")->sprite()->path, look.sky);
        EXPECT_EQ(SpriteAt("Mountains")->sprite()->path, look.mountainsSprite);
        EXPECT_EQ(SpriteAt("Mountains")->color(), look.mountains);
        for (const char* cloud : {"Clouds/Cloud1", "Clouds/Cloud2"}) EXPECT_EQ(SpriteAt(cloud)->color(), look.clouds) << cloud;
        for (const char* tuft : {"Grass/Tuft1", "Grass/Tuft2", "Grass/Tuft3"})
            EXPECT_EQ(SpriteAt(tuft)->color(), look.grass) << tuft;
        // The two object groups are opposites: where the day objects show, the night objects are
        // hidden.
        for (const char* day : {"DayObjects/Laundry", "DayObjects/Sunshade"})
            EXPECT_EQ(Find(day)->activeSelf(), look.dayObjects) << day;
        for (const char* night : {"NightObjects/Moon", "NightObjects/Windows"})
            EXPECT_EQ(Find(night)->activeSelf(), !look.dayObjects) << night;
    }
}

// Mountains, clouds and grass may be left out of a scene; the rest of the look still applies.
TEST_F(LocationTest, OptionalPartsMayBeAbsent) {
    json scene = LocationScene(false);
    // This has to be a reference: erasing from a copy would leave the scene written below
    // unchanged.
    json& location = scene["objects"][0]["components"][0];
    // Only the references are removed. The objects stay in the scene, which is why Mountains can
    // still be looked up afterwards.
    for (const char* field : {"_mountainsRenderer", "_cloudMovementSystem", "_grassSystem"}) location.erase(field);
    // The file is rewritten before the meadow is first loaded, so Load reads this version.
    content.Write("scenes/meadow.json", scene);
    GameLocation* meadow = Load(MEADOW);
    ASSERT_NE(meadow, nullptr);
    meadow->SetLocationData(GameDatabase::locations()[MEADOW]);
    GameDatabase::ChangeCurrentDayTime(DayTime::Night);
    meadow->Reload();
    EXPECT_EQ(Sun()->color(), NIGHT_LIGHT);
    EXPECT_EQ(SpriteAt("Sky")->sprite()->path, "sprites/sky_night.png");
    // White is the colour of a sprite nobody has tinted; the night look would have made it 0.1,
    // 0.1, 0.3.
    EXPECT_EQ(SpriteAt("Mountains")->color(), Color(1, 1, 1, 1)) << "not the location's any more";
    EXPECT_TRUE(Find("NightObjects/Moon")->activeSelf());
}

}  // namespace
}  // namespace salto
