/*
 * Tests how game content is read from JSON files into typed data and how bad content is refused.
 * Most tests build a small valid content directory, change one file through its JSON, then load it
 * again and look at either the values or the error message. One test instead loads the content
 * that ships and checks rules between its parts, such as levels against locations. Scene indices
 * are checked in a separate step after loading, because that step needs the number of scenes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <functional>
#include <string>
#include <vector>

#include "game/data/DataTestContent.h"
#include "engine/assets/AssetDatabase.h"
#include "game/data/GameDatabaseData.h"

namespace salto {
namespace {

using datatest::DataTestContent;
using nlohmann::json;

// These defaults are what a content file gets for a field it leaves out, so changing one silently
// changes existing content that relies on it.
TEST(ContentAssets, NewEntriesStartWithTheirDefaults) {
    const JumpData jump;
    EXPECT_EQ(jump.jumpDirection(), JumpDirection::Right);
    EXPECT_EQ(jump.jumpType(), JumpType::Standard);
    EXPECT_FLOAT_EQ(jump.cameraOffsetZ(), 12.0f);
    EXPECT_FLOAT_EQ(jump.flagOffsetZ(), 1.2f);
    EXPECT_FLOAT_EQ(jump.cameraMinY(), 38.0f);
    EXPECT_EQ(jump.coinPositionCount(), 0);

    const TutorialJumpData tutorialJump;
    EXPECT_EQ(tutorialJump.jumpDirection(), JumpDirection::Right);
    EXPECT_EQ(tutorialJump.characterJumpType(), CharacterJumpType::Standard);
    EXPECT_EQ(tutorialJump.lookDirection(), LookDirection::Back);
    EXPECT_FLOAT_EQ(tutorialJump.timerForJump(), 0.0f);

    const LocationData location;
    EXPECT_EQ(location.sceneIndex(), 0);
    EXPECT_FLOAT_EQ(location.backgroundMusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(location.lightIntensiveDay(), 1.15f);
    EXPECT_FLOAT_EQ(location.lightIntensiveNight(), 1.15f);
    EXPECT_EQ(location.fogColorNight(), Color(0, 0, 0, 1));
    EXPECT_EQ(location.IconDay(), nullptr);

    const MenuSettingsData menu;
    EXPECT_FLOAT_EQ(menu.obstructionPanelFadeSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(menu.backgroundMusicVolume(), 1.0f);
}

// Absent fields in a file keep the defaults; present ones are read into the right places.
TEST(ContentAssets, JumpsAndLevelsReadFromFiles) {
    // The fixture starts out valid, so only the jumps list of the first classic level is replaced
    // and the rest of the database still loads.
    DataTestContent content;
    json level = content.Read("data/Classic0.json");
    level["jumps"] = json::array();
    // Values depend on j so that a mixed-up index shows. Jump 4 starts at x = 4, lands up to x = 4
    // + 6 = 10 and has direction 4 % 2 = 0, which is Left; jump 1 has direction 1, which is Right.
    for (int j = 0; j < 5; ++j) {
        level["jumps"].push_back({{"_jumpDirection", j % 2},
                                  {"_jumpType", 2},
                                  {"_characterStartPosition", {j, 3, 0}},
                                  {"_leftLandingPoint", {j + 4, 0, 0}},
                                  {"_rightLandingPoint", {j + 6, 0, 0}},
                                  {"_coinPositions", {{1, 2, 3}, {4, 5, 6}}}});
    }
    // Only jump 1 names a camera offset, so jump 4 must still show the default 12 while jump 1
    // shows 9.5.
    level["jumps"][1]["_cameraOffsetZ"] = 9.5;
    content.Write("data/Classic0.json", level);

    auto data = content.Load();
    const GameLevelData& l = *data->gameLevelsData()[0];
    EXPECT_EQ(l.levelJumpCount(), 5);
    const JumpData& last = l.GetJumpData(4);
    EXPECT_TRUE(math::Equal(last.characterStartPosition(), Vector3(4, 3, 0)));
    EXPECT_TRUE(math::Equal(last.rightLandingPoint(), Vector3(10, 0, 0)));
    EXPECT_EQ(last.jumpDirection(), JumpDirection::Left);
    EXPECT_EQ(last.jumpType(), JumpType::Straight);
    EXPECT_EQ(last.coinPositionCount(), 2);
    EXPECT_TRUE(math::Equal(last.GetCoinPosition(1), Vector3(4, 5, 6)));
    EXPECT_FLOAT_EQ(last.cameraOffsetZ(), 12.0f);
    EXPECT_FLOAT_EQ(l.GetJumpData(1).cameraOffsetZ(), 9.5f);
    EXPECT_EQ(l.GetJumpData(1).jumpDirection(), JumpDirection::Right);
}

// Every damage stops the load with a message naming the file, the object and the field.
TEST(ContentAssets, DamagedContentNamesFileObjectAndField) {
    // One way to break the content. The damage function edits the files of a fresh fixture, and
    // each string in inMessage must occur somewhere in the load error; their order is not checked.
    struct Case {
        const char* name;
        std::function<void(DataTestContent&)> damage;
        std::vector<std::string> inMessage;
    };
    // Builds a damage step that reads one JSON file, lets f change it and writes it back. The
    // returned lambda captures path and f by value, since it runs long after edit has returned;
    // the path pointers stay valid because they come from string constants.
    auto edit = [](const char* path, std::function<void(json&)> f) {
        return [path, f](DataTestContent& c) {
            json j = c.Read(path);
            f(j);
            c.Write(path, j);
        };
    };
    // Range cases sit right at the edge: the fixture has one location, so index 1 is the first
    // that does not exist, and jump type 3 is the first past 0 to 2. Cases that cannot be
    // expressed as a JSON value, such as broken syntax or 1e400, write raw text instead of using
    // edit.
    const std::vector<Case> cases = {
        {"missing field", edit("data/Trick3.json", [](json& j) { j.erase("_coinPrice"); }),
         {"data/Trick3.json", "object '(root)'", "field '_coinPrice'", "missing"}},
        {"missing root list", edit(DataTestContent::ROOT, [](json& j) { j.erase("_clothData"); }),
         {"data/GameDatabase.json", "field '_clothData'", "missing"}},
        {"wrong type", edit("data/Classic1.json", [](json& j) { j["jumps"][0]["_cameraOffsetZ"] = "far"; }),
         {"data/Classic1.json", "object '(root)'", "field 'jumps[0]._cameraOffsetZ'", "expected a number"}},
        {"wrong type of colour", edit("data/Location.json", [](json& j) { j["_fogColorDay"] = true; }),
         {"data/Location.json", "field '_fogColorDay'"}},
        {"location index past the list", edit("data/Classic2.json", [](json& j) { j["_locationNumber"] = 1; }),
         {"data/Classic2.json", "object '(root)'", "field '_locationNumber'", "location 1 does not exist"}},
        {"negative location index", edit("data/Freedom0.json", [](json& j) { j["_locationNumber"] = -1; }),
         {"data/Freedom0.json", "field '_locationNumber'", "location -1"}},
        {"tutorial location index", edit("data/Tutorial.json", [](json& j) { j["_locationIndex"] = 4; }),
         {"data/Tutorial.json", "field '_locationIndex'", "location 4"}},
        {"jump type out of range", edit("data/Classic0.json", [](json& j) { j["jumps"][0]["_jumpType"] = 3; }),
         {"data/Classic0.json", "field 'jumps[0]._jumpType'", "not one of 0 to 2"}},
        {"tutorial jump type out of range",
         edit("data/Tutorial.json", [](json& j) { j["_jumps"][0]["_characterJumpType"] = 4; }),
         {"data/Tutorial.json", "field '_jumps[0]._characterJumpType'", "not one of 0 to 3"}},
        {"negative tutorial timer", edit("data/Tutorial.json", [](json& j) { j["_jumps"][0]["_timerForFlip"] = -0.2; }),
         {"data/Tutorial.json", "field '_jumps[0]._timerForFlip'", "never negative"}},
        {"classic jump without a coin position",
         edit("data/Classic1.json", [](json& j) { j["jumps"][0]["_coinPositions"] = json::array(); }),
         {"data/Classic1.json", "field 'jumps[0]._coinPositions'", "coin position"}},
        {"no tricks", edit(DataTestContent::ROOT, [](json& j) { j["_tricksData"] = json::array(); }),
         {"data/GameDatabase.json", "field '_tricksData'", "at least one trick"}},
        {"null level entry", edit(DataTestContent::ROOT, [](json& j) { j["_gameLevelsData"][1] = nullptr; }),
         {"data/GameDatabase.json", "field '_gameLevelsData[1]'", "null"}},
        {"level file that is not there",
         edit(DataTestContent::ROOT, [](json& j) { j["_gameLevelsData"][1] = "data/Nowhere.json"; }),
         {"data/GameDatabase.json", "field '_gameLevelsData[1]'", "data/Nowhere.json"}},
        {"mesh file that is not there", edit("data/Cloth2.json", [](json& j) { j["_mesh"] = "meshes/none.json"; }),
         {"data/Cloth2.json", "field '_mesh'", "meshes/none.json"}},
        {"unknown field", edit("data/Menu.json", [](json& j) { j["_fadeSpeed"] = 2; }),
         {"data/Menu.json", "field '_fadeSpeed'", "unknown"}},
        {"syntax error", [](DataTestContent& c) { c.WriteText("data/Trick0.json", "{\"_coinPrice\": 0,"); },
         {"data/Trick0.json", "syntax"}},
        // Numbers that do not fit their field are refused, never wrapped (4294967296 would read as 0).
        {"location index beyond 32 bits",
         edit("data/Classic0.json", [](json& j) { j["_locationNumber"] = 4294967296LL; }),
         {"data/Classic0.json", "field '_locationNumber'", "does not fit"}},
        {"float beyond a float", edit("data/Classic1.json", [](json& j) { j["jumps"][0]["_cameraOffsetZ"] = 1e39; }),
         {"data/Classic1.json", "field 'jumps[0]._cameraOffsetZ'", "does not fit"}},
        {"number beyond a double",
         [](DataTestContent& c) { c.WriteText("data/Trick1.json", "{\"_coinPrice\": 1e400, \"_icon\": null}"); },
         {"data/Trick1.json", "number overflow"}},
        {"directory in place of a file",
         [](DataTestContent& c) {
             // The file has to go first, because a directory cannot be created under a name that a
             // file still holds.
             std::filesystem::remove(c.dir() + "/data/Menu.json");
             std::filesystem::create_directory(c.dir() + "/data/Menu.json");
         },
         {"data/Menu.json", "is a directory"}},
    };
    for (const auto& c : cases) {
        // A new directory for each case keeps one damage from hiding or causing the error of the
        // next.
        DataTestContent content;
        // Proves that the untouched fixture loads, so an error after the damage can only come from
        // the damage. LoadError builds a new database on each call, which is why the second call
        // sees the edited files.
        ASSERT_EQ(content.LoadError(), "") << "fixture must load before " << c.name;
        c.damage(content);
        const std::string message = content.LoadError();
        // Stops before the message parts are searched, since an empty message would only add a
        // failure for each part.
        ASSERT_NE(message, "") << c.name << ": damaged content loaded";
        for (const auto& part : c.inMessage)
            EXPECT_NE(message.find(part), std::string::npos) << c.name << ": '" << part << "' not in: " << message;
    }
}

// The database that ships: valid, and the size the game is built around.
TEST(ContentAssets, ShippedDatabaseLoads) {
    (void)AssetDatabase::Current();
    // The call above makes the engine's fallback database current first. Otherwise this local one
    // would become current and leave a dangling pointer when the test ends.
    AssetDatabase db(SALTO_CONTENT_DIR);
    std::shared_ptr<const GameDatabaseData> data;
    // An empty string means success. The assertion has to stop the test on failure, because data
    // is dereferenced from here on.
    ASSERT_EQ(db.TryLoad<GameDatabaseData>(GameDatabaseData::CONTENT_PATH, data), "");
    EXPECT_EQ(data->locations().size(), 4u);
    EXPECT_EQ(data->gameLevelsData().size(), 20u);
    // Every location has a classic level (the load has checked each level's location is listed).
    std::vector<bool> used(data->locations().size(), false);
    // A negative location number would turn into a huge size_t, and at() throws for any index past
    // the list, so a bad number cannot write outside the vector.
    for (const auto& level : data->gameLevelsData()) used.at(static_cast<std::size_t>(level->locationNumber())) = true;
    for (std::size_t l = 0; l < used.size(); ++l) EXPECT_TRUE(used[l]) << "location " << l << " has no classic level";
    EXPECT_EQ(data->gameLevelsFreedomData().size(), 12u);
    // A freedom level opens after as many completed classic levels as its price: more than the game has
    // would keep it shut for good.
    for (const auto& level : data->gameLevelsFreedomData())
        EXPECT_LE(level->LevelCompletedCountPrice(), static_cast<int>(data->gameLevelsData().size()));
    // The size is asserted before element 0 is read below.
    ASSERT_EQ(data->tricksData().size(), 8u);
    EXPECT_GE(data->clothData().size(), 2u);
    EXPECT_GE(data->tutorialLevelData()->levelJumpCount(), 1);
    // The first trick and the first cloth must be free, since GameDatabase treats element 0 of
    // both lists as unlocked from the start.
    EXPECT_EQ(data->tricksData()[0]->coinPrice(), 0);
    EXPECT_EQ(data->clothData()[0]->coinPrice(), 0);
    for (const auto& trick : data->tricksData()) {
        // Icons must exist before their width is read, so a null one ends the test here.
        ASSERT_NE(trick->icon(), nullptr);
        EXPECT_GT(trick->icon()->width, 0);
    }
    // Starts at 1 because trick 0 is the free one; a later trick priced 0 would have nothing to
    // buy.
    for (std::size_t i = 1; i < data->tricksData().size(); ++i)
        EXPECT_GT(data->tricksData()[i]->coinPrice(), 0) << "trick " << i;
    // Landing zones sit where each jump goes and are a couple of metres wide.
    for (const auto& level : data->gameLevelsData()) {
        for (const auto& jump : level->jumps()) {
            // Signed width: the lower bound of 1 also catches left and right points that were
            // swapped, as these give a negative number.
            const float width = jump.rightLandingPoint().x - jump.leftLandingPoint().x;
            EXPECT_GT(width, 1.0f);
            EXPECT_LT(width, 4.0f);
            if (jump.jumpType() == JumpType::Straight) {
                // A straight jump goes up and comes down where it took off.
                EXPECT_LT(std::fabs(jump.leftLandingPoint().x - jump.characterStartPosition().x), 3.0f);
                // Skips the direction check below, which compares the landing with the take-off
                // and means nothing for a jump that lands near its start.
                continue;
            }
            // The left edge of the landing zone decides: it must lie strictly right of the start
            // for a jump to the right, and not right of it for a jump to the left.
            const bool towardsRight = jump.leftLandingPoint().x > jump.characterStartPosition().x;
            EXPECT_EQ(towardsRight, jump.jumpDirection() == JumpDirection::Right);
        }
    }
}


// A location whose scene is not in the scene list is found when the game starts, not when a
// level first loads it.
TEST(ContentAssets, LocationSceneOutsideTheSceneListIsReportedWithFileAndField) {
    DataTestContent content;
    // Only the scene index is given and the other location fields keep their defaults. Loading
    // accepts the value, since the scene count is not known until CheckSceneIndices is called.
    content.Write("data/Location.json", {{"_sceneIndex", 2}});
    auto data = content.Load();
    // content.Load() has already made sure that some database is current, so this local one does
    // not take that role.
    AssetDatabase db(content.dir());
    // With three scenes the valid indices end at 2, so this is the highest index that passes.
    EXPECT_NO_THROW(data->CheckSceneIndices(db, DataTestContent::ROOT, 3, "data/SceneList.json"));
    // With two scenes, index 2 equals the count and is the first one refused; with one scene it
    // lies further past the end.
    for (std::size_t sceneCount : {std::size_t{2}, std::size_t{1}}) {
        try {
            data->CheckSceneIndices(db, DataTestContent::ROOT, sceneCount, "data/SceneList.json");
            // Reached only when no exception was thrown. An exception of another type is not
            // caught below and also fails the test.
            ADD_FAILURE() << "scene 2 of " << sceneCount << " accepted";
        } catch (const ContentError& e) {
            const std::string message = e.what();
            for (const char* part : {"data/Location.json", "field '_sceneIndex'", "scene 2", "data/SceneList.json"})
                EXPECT_NE(message.find(part), std::string::npos) << message;
        }
    }
    // The game scene itself is no location.
    content.Write("data/Location.json", {{"_sceneIndex", 0}});
    // Loaded data does not follow later file edits, so the changed location needs a new Load.
    data = content.Load();
    // Index 0 is refused although three scenes exist. It is also the default, so a location that
    // leaves out _sceneIndex loads but does not pass this check.
    EXPECT_THROW(data->CheckSceneIndices(db, DataTestContent::ROOT, 3, "data/SceneList.json"), ContentError);
}

}  // namespace
}  // namespace salto
