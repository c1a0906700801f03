/*
 * Tests the player's progress: how stored integers are combined with loaded content at start, how
 * each change is written back, and who is told about it. GameDatabase is static, so the fixture
 * resets it around each test and points Preferences at a store kept in memory. Values therefore
 * flow from store through Init into GameDatabase, and operations send them back to the store.
 * Stored values have to be set before Init, because it is the only point at which these tests have
 * them read. Resetting GameDatabase and calling Init again on the same store plays the part of a
 * restart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <string>
#include <tuple>
#include <vector>

#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "game/core/Configuration.h"
#include "game/data/DataTestContent.h"
#include "game/data/GameDatabase.h"
#include "game/data/StoredValue.h"

namespace salto {
namespace {

using datatest::DataShape;
using datatest::DataTestContent;

// Gives each test an empty store and clean static state. Content is not bound here: tests call
// Init themselves, after filling the store.
class GameDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both resets are needed: GameDatabase keeps the player's state, while StoredValue
        // remembers which keys it has already warned about, and both would carry over from an
        // earlier test.
        GameDatabase::ResetForTests();
        StoredValue::ResetForTests();
        Preferences::Use(&store);
    }
    void TearDown() override {
        // Static state has to let go of the store here, since the store is a member and is
        // destroyed after TearDown.
        GameDatabase::ResetForTests();
        Preferences::Use(nullptr);
    }
    // Binds content of the given shape and loads whatever the store holds by then.
    void Init(const DataShape& shape = DataShape{}) {
        // Replaces any earlier fixture content, whose directory is deleted with it.
        content = std::make_unique<DataTestContent>(shape);
        GameDatabase::Init(content->Load());
        ASSERT_TRUE(GameDatabase::isInit());
    }

    // Survives GameDatabase::ResetForTests, which is what lets a test imitate a restart.
    MemoryPreferenceStore store;
    std::unique_ptr<DataTestContent> content;
};

TEST_F(GameDatabaseTest, FreshInstallLoadsTheDefaults) {
    Init();
    EXPECT_EQ(GameDatabase::coinCount(), 0);
    // The count starts at 1 and not 0, unlike the other numbers here.
    EXPECT_EQ(GameDatabase::LevelCompletedCount(), 1);
    EXPECT_EQ(GameDatabase::lastGameLevelStandardIndex(), 0);
    EXPECT_EQ(GameDatabase::lastGameLevelFreedomIndex(), 0);
    EXPECT_EQ(GameDatabase::currentClothIndex(), 0);
    EXPECT_EQ(GameDatabase::currentSkinColorIndex(), 0);
    EXPECT_EQ(GameDatabase::currentHairColorIndex(), 0);
    EXPECT_EQ(GameDatabase::gameSettings().selectedDayTime, DayTime::Day);
    EXPECT_FALSE(GameDatabase::gameSettings().isTutorialCompleted);
    EXPECT_EQ(GameDatabase::currentLanguageIndex(), 0);
    const SkillsDataset& skills = GameDatabase::skills();
    // Compares the four skill levels in one go: flip speed in use and bought, then jump power in
    // use and bought.
    EXPECT_EQ(std::tie(skills.flipSpeed, skills.maxFlipSpeed, skills.jumpPower, skills.maxJumpPower),
              std::make_tuple(0, 0, 0, 0));
    // Asserted first, since the loop below runs over whatever size the list has and would pass on
    // an empty one.
    ASSERT_EQ(GameDatabase::tricks().size(), 8u);
    for (std::size_t i = 0; i < GameDatabase::tricks().size(); ++i)
        EXPECT_EQ(GameDatabase::tricks()[i].unlocked, i == 0) << "trick " << i;
    ASSERT_EQ(GameDatabase::clothes().size(), 4u);
    for (std::size_t i = 0; i < GameDatabase::clothes().size(); ++i)
        EXPECT_EQ(GameDatabase::clothes()[i].unlocked, i == 0) << "cloth " << i;
    ASSERT_EQ(GameDatabase::gameLevels().size(), 3u);
    for (const auto& level : GameDatabase::gameLevels()) EXPECT_EQ(level.bestScore, 0);
    EXPECT_EQ(GameDatabase::totalScore(), 0);
    // Loading writes nothing.
    EXPECT_EQ(store.count(), 0u);
}

TEST_F(GameDatabaseTest, BindsContentInOrderAndSharesIt) {
    Init();
    // A second load creates new objects, so the pointer comparisons below hold only if
    // GameDatabase is bound to this very data. The reset has to come before Init, which does
    // nothing while a database is already bound.
    auto data = content->Load();
    GameDatabase::ResetForTests();
    GameDatabase::Init(data);
    ASSERT_EQ(GameDatabase::gameLevels().size(), data->gameLevelsData().size());
    for (std::size_t i = 0; i < data->gameLevelsData().size(); ++i)
        EXPECT_EQ(GameDatabase::gameLevels()[i].data, data->gameLevelsData()[i]);
    EXPECT_EQ(GameDatabase::gameLevelsFreedom()[0].data, data->gameLevelsFreedomData()[0]);
    EXPECT_EQ(GameDatabase::tricks()[5].data, data->tricksData()[5]);
    EXPECT_EQ(GameDatabase::clothes()[3].data, data->clothData()[3]);
    // Compares addresses: the accessor hands out the content's own list and not a copy.
    EXPECT_EQ(&GameDatabase::locations(), &data->locations());
    EXPECT_EQ(GameDatabase::menuSettingsData(), data->menuSettingsData());
    EXPECT_EQ(GameDatabase::tutorialLevelData(), data->tutorialLevelData());
}

TEST_F(GameDatabaseTest, InitWithoutAssetStaysUninitialisedAndASecondInitDoesNothing) {
    GameDatabase::Init(nullptr);
    EXPECT_FALSE(GameDatabase::isInit());
    EXPECT_TRUE(GameDatabase::tricks().empty());

    Init(DataShape{.classicLevels = 2});
    // Written after the first Init, so a second Init that read the store again would show 40 coins
    // instead of 0.
    store.SetInt("CoinCount", 40);
    // Five levels against the two already bound make a replaced content visible in the list size.
    DataTestContent other(DataShape{.classicLevels = 5});
    GameDatabase::Init(other.Load());
    EXPECT_EQ(GameDatabase::gameLevels().size(), 2u);
    EXPECT_EQ(GameDatabase::coinCount(), 0);
}

// What a store holds comes back, with the documented conversions.
TEST_F(GameDatabaseTest, LoadsStoredValuesWithTheirConversions) {
    // Besides ordinary values the table holds ones that need conversion: day time 2, unlock flags
    // 0, 2 and -1. Indices stay within the content, as the ones outside it would load as defaults.
    const std::vector<std::pair<const char*, int>> stored = {
        {"CoinCount", 1234},          {"LevelCompletedCount", 3},    {"LastGameLevelNumber", 2},
        {"LastGameLevelFreedomIndex", 1}, {"CurrentClothIndex", 3},  {"CurrentSkinColorIndex", 2},
        {"CurrentHairColorIndex", 4}, {"CurrentDayTime", 2},         {"GameLevels0BestScore", 1500},
        {"GameLevels2BestScore", 700}, {"Trick0Unlocked", 0},        {"Trick2Unlocked", 2},
        {"Trick3Unlocked", 1},        {"Trick7Unlocked", 1},         {"Cloth0Unlocked", 0},
        {"Cloth1Unlocked", -1},       {"Cloth3Unlocked", 1},         {"FlipSpeed", 2},
        {"MaxFlipSpeed", 4},          {"JumpPower", 1},              {"MaxJumpPower", 6},
        {"IsTutorialCompleted", 1},   {"CurrentLanguageIndex", 5},
    };
    // All values go in before Init, which reads them once.
    for (const auto& [key, value] : stored) store.SetInt(key, value);
    // The default shape has a single freedom level, for which the stored index 1 would be out of
    // range.
    DataShape twoFreedomLevels;
    twoFreedomLevels.freedomLevels = 2;
    Init(twoFreedomLevels);

    EXPECT_EQ(GameDatabase::coinCount(), 1234);
    EXPECT_EQ(GameDatabase::LevelCompletedCount(), 3);
    EXPECT_EQ(GameDatabase::lastGameLevelStandardIndex(), 2);
    EXPECT_EQ(GameDatabase::lastGameLevelFreedomIndex(), 1);
    EXPECT_EQ(GameDatabase::currentClothIndex(), 3);
    EXPECT_EQ(GameDatabase::currentSkinColorIndex(), 2);
    EXPECT_EQ(GameDatabase::currentHairColorIndex(), 4);
    // Any non-zero day time is night.
    EXPECT_EQ(GameDatabase::gameSettings().selectedDayTime, DayTime::Night);
    EXPECT_EQ(GameDatabase::gameLevels()[0].bestScore, 1500);
    EXPECT_EQ(GameDatabase::gameLevels()[1].bestScore, 0);
    EXPECT_EQ(GameDatabase::gameLevels()[2].bestScore, 700);
    // The total is the sum of the best scores, 1500 + 0 + 700.
    EXPECT_EQ(GameDatabase::totalScore(), 2200);
    // Only 1 unlocks; element 0 is always unlocked whatever its key says.
    const bool tricks[] = {true, false, false, true, false, false, false, true};
    // Trick 0 is stored as 0 yet unlocked, trick 2 is stored as 2 yet locked, and trick 3 is
    // stored as 1 and unlocked.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(GameDatabase::tricks()[i].unlocked, tricks[i]) << "trick " << i;
    const bool clothes[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(GameDatabase::clothes()[i].unlocked, clothes[i]) << "cloth " << i;
    // The level in use must not exceed the one bought to load unchanged; here 2 is within 4 and,
    // for jump power, 1 within 6.
    EXPECT_EQ(GameDatabase::skills().flipSpeed, 2);
    EXPECT_EQ(GameDatabase::skills().maxFlipSpeed, 4);
    EXPECT_EQ(GameDatabase::skills().jumpPower, 1);
    EXPECT_EQ(GameDatabase::skills().maxJumpPower, 6);
    EXPECT_TRUE(GameDatabase::gameSettings().isTutorialCompleted);
    EXPECT_EQ(GameDatabase::currentLanguageIndex(), 5);
}

TEST_F(GameDatabaseTest, TutorialFlagLoadsOnlyFromOne) {
    // Unlike the day time, where any non-zero number counts, this flag accepts exactly 1.
    store.SetInt("IsTutorialCompleted", 2);
    Init();
    EXPECT_FALSE(GameDatabase::gameSettings().isTutorialCompleted);
}

// Each operation writes its key at once; a restart reads back what was written.
TEST_F(GameDatabaseTest, OperationsPersistUnderTheirKeys) {
    // More than ten levels, tricks and clothes are made so that keys with a two-digit index, such
    // as GameLevels10BestScore, are covered.
    Init(DataShape{.classicLevels = 12, .tricks = 12, .clothes = 13});
    GameDatabase::ChangeLastLevelStandardIndex(7);
    GameDatabase::ChangeLastLevelFreedomIndex(1);
    GameDatabase::ChangeCurrentDayTime(DayTime::Night);
    GameDatabase::SetBestScoreForGameLevel(10, 4321);
    EXPECT_TRUE(GameDatabase::UnlockTrick(11));
    EXPECT_TRUE(GameDatabase::UnlockCloth(12));
    // Sets only the level in use and writes only its key; the bought level stays 0. A restart does
    // not bring back such a value, because on loading the level in use may not pass the level
    // bought.
    GameDatabase::SetFlipSpeed(3);
    GameDatabase::SetJumpPower(2);
    GameDatabase::ChangeCurrentClothIndex(12);
    GameDatabase::ChangeCurrentSkinColorIndex(1);
    GameDatabase::ChangeCurrentHairColorIndex(2);
    GameDatabase::CompleteTutorial();
    GameDatabase::SetLanguageIndex(4);
    GameDatabase::SetLevelCompletedCount(6);

    // The standard level index is stored under LastGameLevelNumber, without an offset: index 7 is
    // written as 7. Renaming a key would lose the progress saved under the old name.
    const std::vector<std::pair<const char*, int>> expected = {
        {"LastGameLevelNumber", 7}, {"LastGameLevelFreedomIndex", 1}, {"CurrentDayTime", 1},
        {"GameLevels10BestScore", 4321}, {"Trick11Unlocked", 1},      {"Cloth12Unlocked", 1},
        {"FlipSpeed", 3},           {"JumpPower", 2},                 {"CurrentClothIndex", 12},
        {"CurrentSkinColorIndex", 1}, {"CurrentHairColorIndex", 2},   {"IsTutorialCompleted", 1},
        {"CurrentLanguageIndex", 4}, {"LevelCompletedCount", 6},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_TRUE(store.HasKey(key)) << key;
        // The fallback -999 matches none of the expected values, so an absent key cannot pass as a
        // match.
        EXPECT_EQ(store.GetInt(key, -999), value) << key;
    }
    // The count must equal the table size, so an operation that wrote an additional key would be
    // noticed.
    EXPECT_EQ(store.count(), expected.size());

    // Day is written as 0 and does not remove the key. Night is then set again because the restart
    // below expects it.
    GameDatabase::ChangeCurrentDayTime(DayTime::Day);
    EXPECT_EQ(store.GetInt("CurrentDayTime", -1), 0);
    GameDatabase::ChangeCurrentDayTime(DayTime::Night);

    // A restart on the same store sees the same state.
    GameDatabase::ResetForTests();
    GameDatabase::Init(content->Load());
    EXPECT_EQ(GameDatabase::lastGameLevelStandardIndex(), 7);
    EXPECT_EQ(GameDatabase::gameSettings().selectedDayTime, DayTime::Night);
    EXPECT_EQ(GameDatabase::gameLevels()[10].bestScore, 4321);
    EXPECT_EQ(GameDatabase::totalScore(), 4321);
    EXPECT_TRUE(GameDatabase::tricks()[11].unlocked);
    EXPECT_FALSE(GameDatabase::tricks()[10].unlocked);
    EXPECT_TRUE(GameDatabase::clothes()[12].unlocked);
    EXPECT_EQ(GameDatabase::currentClothIndex(), 12);
    EXPECT_TRUE(GameDatabase::gameSettings().isTutorialCompleted);
    EXPECT_EQ(GameDatabase::currentLanguageIndex(), 4);
    EXPECT_EQ(GameDatabase::LevelCompletedCount(), 6);
}

TEST_F(GameDatabaseTest, CoinBalanceIsCappedAndEveryChangeIsAnnounced) {
    Init();
    std::vector<int> seen;
    // The handler runs inside each coin operation, so a write made after the announcement would
    // fail the check in it.
    GameDatabase::OnCoinCountChanged += [&] {
        // Subscribers see the value already stored and persisted.
        EXPECT_EQ(store.GetInt("CoinCount", -1), GameDatabase::coinCount());
        seen.push_back(GameDatabase::coinCount());
    };
    struct Step {
        bool add;
        int count;
        int balance;
    };
    // Traced: 99995 + 10 is 100005 and is cut to 99999, adding 0 leaves that balance, and
    // subtracting 99999 gives 0. Spending 5 more gives -5, as there is no lower limit; the caller
    // has to check that the player can pay.
    const Step steps[] = {
        {true, 99995, 99995}, {true, 10, 99999},   {true, 0, 99999},  {false, 99999, 0},
        {false, 5, -5},       {true, 2147483647, 99999},  // no wrap-round on a huge sum
    };
    std::vector<int> expected;
    for (const auto& s : steps) {
        if (s.add)
            GameDatabase::AddCoins(s.count);
        else
            GameDatabase::SubtractCoins(s.count);
        EXPECT_EQ(GameDatabase::coinCount(), s.balance) << (s.add ? "add " : "subtract ") << s.count;
        EXPECT_EQ(store.GetInt("CoinCount", -1), s.balance);
        expected.push_back(s.balance);
    }
    // Equal lists mean one announcement per operation, in order, including the one that added 0
    // and changed nothing.
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Configuration::MAX_COIN_COUNT, 99999);
}

// A balance above the cap can only have been written outside the game; earning must not take it away.
TEST_F(GameDatabaseTest, ABalanceAboveTheCapIsKeptWhenCoinsAreEarnedOrSpent) {
    // The largest 32-bit int: adding to it without a check would overflow, and cutting it to the
    // cap would take coins away.
    store.SetInt("CoinCount", 2147483647);
    Init();
    ASSERT_EQ(GameDatabase::coinCount(), 2147483647);
    GameDatabase::AddCoins(3);
    EXPECT_EQ(GameDatabase::coinCount(), 2147483647);
    EXPECT_EQ(store.GetInt("CoinCount", -1), 2147483647);
    // Spending works normally above the cap: 2147483647 - 600 = 2147483047.
    GameDatabase::SubtractCoins(600);
    EXPECT_EQ(GameDatabase::coinCount(), 2147483047);
    GameDatabase::AddCoins(25);  // still above the cap: nothing more is earned
    EXPECT_EQ(GameDatabase::coinCount(), 2147483047);
    EXPECT_EQ(store.GetInt("CoinCount", -1), 2147483047);
}

TEST_F(GameDatabaseTest, LevelCompletedCountNeverExceedsTheClassicLevels) {
    Init(DataShape{.classicLevels = 20});
    GameDatabase::SetLevelCompletedCount(20);
    EXPECT_EQ(GameDatabase::LevelCompletedCount(), 20);
    EXPECT_EQ(store.GetInt("LevelCompletedCount", -1), 20);
    // One more than the 20 classic levels, so both the value in memory and the stored one stay at
    // 20.
    GameDatabase::SetLevelCompletedCount(21);
    EXPECT_EQ(GameDatabase::LevelCompletedCount(), 20);
    EXPECT_EQ(store.GetInt("LevelCompletedCount", -1), 20);
}

TEST_F(GameDatabaseTest, UnlockOutsideTheListsDoesNothing) {
    Init(DataShape{.tricks = 8, .clothes = 4});
    struct Case {
        bool trick;
        int index;
        bool result;
    };
    // With 8 tricks and 4 clothes, 8 and 4 are the first indices past the lists. Trick 0 is
    // already unlocked, yet unlocking it reports success and writes its key.
    const Case cases[] = {
        {true, -1, false}, {true, 8, false}, {true, 7, true},  {true, 0, true},
        {false, -1, false}, {false, 4, false}, {false, 3, true},
    };
    for (const auto& c : cases) {
        // Emptying the store makes the count below cover this case alone. GameDatabase does not
        // read the store again, so its unlocked flags stay.
        store.Clear();
        const bool result = c.trick ? GameDatabase::UnlockTrick(c.index) : GameDatabase::UnlockCloth(c.index);
        EXPECT_EQ(result, c.result) << (c.trick ? "trick " : "cloth ") << c.index;
        EXPECT_EQ(store.count(), c.result ? 1u : 0u) << (c.trick ? "trick " : "cloth ") << c.index;
    }
    EXPECT_TRUE(GameDatabase::tricks()[7].unlocked);
    EXPECT_TRUE(GameDatabase::clothes()[3].unlocked);
}

TEST_F(GameDatabaseTest, BestScoreOutsideTheClassicListIsIgnored) {
    Init(DataShape{.classicLevels = 3});
    // Valid indices are 0 to 2, so 3 is one past the end and -1 is one before the start. Neither
    // may reach the store, where it would create a key for a level that does not exist.
    GameDatabase::SetBestScoreForGameLevel(3, 100);
    GameDatabase::SetBestScoreForGameLevel(-1, 100);
    EXPECT_EQ(store.count(), 0u);
    EXPECT_EQ(GameDatabase::totalScore(), 0);
}

TEST_F(GameDatabaseTest, BuyingASkillLevelRaisesBothLevels) {
    // In use and bought start equal, so a purchase moves both by one: 3 to 4 for flip speed and 5
    // to 6 for jump power, which is the highest level.
    store.SetInt("FlipSpeed", 3);
    store.SetInt("MaxFlipSpeed", 3);
    store.SetInt("JumpPower", 5);
    store.SetInt("MaxJumpPower", 5);
    Init();
    GameDatabase::AddFlipSpeed();
    GameDatabase::AddJumpPower();
    EXPECT_EQ(GameDatabase::skills().flipSpeed, 4);
    EXPECT_EQ(GameDatabase::skills().maxFlipSpeed, 4);
    EXPECT_EQ(GameDatabase::skills().jumpPower, 6);
    EXPECT_EQ(GameDatabase::skills().maxJumpPower, 6);
    EXPECT_EQ(store.GetInt("FlipSpeed", -1), 4);
    EXPECT_EQ(store.GetInt("MaxFlipSpeed", -1), 4);
    EXPECT_EQ(store.GetInt("JumpPower", -1), 6);
    EXPECT_EQ(store.GetInt("MaxJumpPower", -1), 6);

    // Choosing a lower level in use leaves the level bought.
    GameDatabase::SetFlipSpeed(1);
    EXPECT_EQ(GameDatabase::skills().flipSpeed, 1);
    EXPECT_EQ(GameDatabase::skills().maxFlipSpeed, 4);
}

TEST_F(GameDatabaseTest, LanguageChangeIsAnnouncedAfterItIsStored) {
    Init();
    int calls = 0;
    // The checks run inside the handler because it is the order that matters: memory and store
    // must both hold 6 by the time listeners are called.
    GameDatabase::OnLanguageIndexChanged += [&] {
        ++calls;
        EXPECT_EQ(GameDatabase::currentLanguageIndex(), 6);
        EXPECT_EQ(store.GetInt("CurrentLanguageIndex", -1), 6);
    };
    GameDatabase::SetLanguageIndex(6);
    // Catches a handler that never ran, in which case the checks inside it would have passed
    // unnoticed.
    EXPECT_EQ(calls, 1);
}

// A stored value that indexes the content must never keep the game from starting: out of range,
// it loads as its default, with one warning naming the key, and the store is left as it was.
TEST_F(GameDatabaseTest, StoredValuesOutsideTheContentLoadAsTheirDefaultsWithOneWarningEach) {
    struct Case {
        const char* key;
        int stored;
        // A plain function pointer is enough: the lambdas capture nothing, since GameDatabase is
        // static.
        int (*read)();
        int expected;
    };
    // Content: 3 classic levels, 1 freedom level, 4 clothes, 7 languages, skill levels 0..6.
    const Case cases[] = {
        {"LastGameLevelNumber", 3, [] { return GameDatabase::lastGameLevelStandardIndex(); }, 0},
        {"LastGameLevelFreedomIndex", -1, [] { return GameDatabase::lastGameLevelFreedomIndex(); }, 0},
        {"LevelCompletedCount", 0, [] { return GameDatabase::LevelCompletedCount(); }, 1},
        {"LevelCompletedCount", 4, [] { return GameDatabase::LevelCompletedCount(); }, 1},
        {"CurrentClothIndex", 4, [] { return GameDatabase::currentClothIndex(); }, 0},
        {"CurrentLanguageIndex", 7, [] { return GameDatabase::currentLanguageIndex(); }, 0},
        {"MaxFlipSpeed", 7, [] { return GameDatabase::skills().maxFlipSpeed; }, 0},
        {"MaxJumpPower", INT32_MIN, [] { return GameDatabase::skills().maxJumpPower; }, 0},
        // The level in use cannot pass the level bought (0 here).
        {"FlipSpeed", 1, [] { return GameDatabase::skills().flipSpeed; }, 0},
        {"JumpPower", -2, [] { return GameDatabase::skills().jumpPower; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // Each case needs all three cleared. A bound database would ignore the next Init, a
        // remembered key would suppress its warning, and LevelCompletedCount occurs twice in the
        // table.
        GameDatabase::ResetForTests();
        StoredValue::ResetForTests();
        store.Clear();
        store.SetInt(c.key, c.stored);
        ::testing::internal::CaptureStderr();
        // Runs while stderr is captured, because the warning is printed during loading.
        Init();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.read(), c.expected);
        const std::string expectedStart =
            "salto: warning: stored value " + std::to_string(c.stored) + " of '" + c.key + "' is outside ";
        // Only the start of the line is compared, with the number and the key; the wording of the
        // allowed range after it is left open.
        EXPECT_EQ(err.substr(0, expectedStart.size()), expectedStart);
        // One newline means one warning, so a bad value may not cause a second message for another
        // key.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
        EXPECT_EQ(store.GetInt(c.key, 12345), c.stored) << "loading must not write";
    }
}

TEST_F(GameDatabaseTest, StoredValuesAtTheEdgesOfTheContentLoadAsStored) {
    // The largest accepted values: index 2 of 3 levels, 3 completed of 3, cloth 3 of 4, language 6
    // of 7. FlipSpeed 6 is accepted only because MaxFlipSpeed is 6 as well.
    const std::vector<std::pair<const char*, int>> stored = {
        {"LastGameLevelNumber", 2}, {"LevelCompletedCount", 3}, {"CurrentClothIndex", 3},
        {"CurrentLanguageIndex", 6}, {"MaxFlipSpeed", 6},        {"FlipSpeed", 6},
    };
    for (const auto& [key, value] : stored) store.SetInt(key, value);
    ::testing::internal::CaptureStderr();
    Init();
    // No output at all is expected, so a limit that is too strict by one shows up as a warning
    // here.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(GameDatabase::lastGameLevelStandardIndex(), 2);
    EXPECT_EQ(GameDatabase::LevelCompletedCount(), 3);
    EXPECT_EQ(GameDatabase::currentClothIndex(), 3);
    EXPECT_EQ(GameDatabase::currentLanguageIndex(), 6);
    EXPECT_EQ(GameDatabase::skills().flipSpeed, 6);
}

TEST_F(GameDatabaseTest, StyleSelectionOutsideTheCharactersListsFallsBackOnceWhenChecked) {
    // Init loads skin and hair indices as they are, because the lists they index belong to the
    // character and their sizes are passed in later.
    store.SetInt("CurrentSkinColorIndex", 5);
    store.SetInt("CurrentHairColorIndex", 1);
    Init();
    ::testing::internal::CaptureStderr();
    // Index 5 is past both sizes and falls back to 0, while index 1 fits and is kept.
    GameDatabase::CheckStyleSelection(3, 2);
    // The second call must stay silent; the single newline counted below covers both calls.
    GameDatabase::CheckStyleSelection(3, 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(GameDatabase::currentSkinColorIndex(), 0);
    EXPECT_EQ(GameDatabase::currentHairColorIndex(), 1);
    EXPECT_NE(err.find("'CurrentSkinColorIndex'"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(GameDatabaseTest, BuyingASkillLevelIsOneBatch) {
    Init();
    GameDatabase::AddFlipSpeed();
    GameDatabase::AddJumpPower();
    // A purchase changes two keys, the level in use and the level bought. Grouping them in one
    // batch gives two commits for two purchases and keeps the pair together.
    EXPECT_EQ(store.committedBatches(), 2);
    // Zero depth shows that each batch that was opened has also been closed.
    EXPECT_EQ(store.batchDepth(), 0);
}

// Stands outside the fixture and needs no content, so it connects the store and resets StoredValue
// itself.
TEST(StoredValueTest, FlagsAndRangesReadFromTheStore) {
    MemoryPreferenceStore store;
    Preferences::Use(&store);
    StoredValue::ResetForTests();
    store.SetInt("on", 1);
    store.SetInt("odd", 2);
    store.SetInt("index", 2);
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(StoredValue::Flag("on", false));
    EXPECT_TRUE(StoredValue::Flag("absent", true));
    // 2 is neither on nor off, so the default comes back and a warning naming the key is printed.
    EXPECT_FALSE(StoredValue::Flag("odd", false));
    // The arguments are key, default and list size: 2 fits a list of 3. With size 2 on the next
    // line it does not, and the default 1 is returned.
    EXPECT_EQ(StoredValue::Index("index", 0, 3), 2);
    EXPECT_EQ(StoredValue::Index("index", 1, 2), 1);
    EXPECT_EQ(StoredValue::Index("index", 0, 0), 0);  // an empty list: nothing stored can index it
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("'odd'"), std::string::npos) << err;
    // The key 'index' is rejected twice but reported once, since StoredValue warns only the first
    // time for a key.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << "one line for 'odd', one for 'index'; " << err;
    // Clears the remembered keys and disconnects the local store before it goes out of scope, so
    // later tests start fresh.
    StoredValue::ResetForTests();
    Preferences::Use(nullptr);
}

}  // namespace
}  // namespace salto
