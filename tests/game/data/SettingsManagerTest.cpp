/*
 * Runs the game's start-up against a preference store in memory and a recording audio target, then
 * checks what SettingsManager chose, stored and passed on. A first start takes language, detail
 * level, aspect class and render size from the device and imports progress kept under older keys;
 * later starts read the store. GameDatabase, SettingsManager, Device and Preferences are reached
 * through static calls, so their state outlives a test and has to be reset around each one. Tests
 * that loop over cases also reset between passes, since one pass would otherwise look like a later
 * start of the one before.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "game/data/DataTestContent.h"
#include "game/data/GameDatabase.h"
#include "game/data/SettingsManager.h"

namespace salto {
namespace {

using datatest::DataShape;
using datatest::DataTestContent;

// Keeps the calls in the order they arrive, so a test can compare both the values and the sequence
// with one vector.
class RecordingAudio final : public IAudioSettingsTarget {
public:
    void SetSoundMuteState(bool isMute) override { calls.emplace_back("sound", isMute); }
    void SetMusicMuteState(bool isMute) override { calls.emplace_back("music", isMute); }
    std::vector<std::pair<std::string, bool>> calls;
};

class SettingsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameDatabase::ResetForTests();
        SettingsManager::ResetForTests();
        Device::Reset();
        Device::SetSystemLanguage("en");
        Preferences::Use(&store);
    }
    // Runs before the fixture's members are destroyed, so Preferences lets go of the store while
    // it still exists.
    void TearDown() override {
        GameDatabase::ResetForTests();
        SettingsManager::ResetForTests();
        Device::Reset();
        Preferences::Use(nullptr);
    }
    // The start-up order: the database first, then the settings.
    void Start(int width, int height, const char* language = "en", DataShape shape = DataShape{}) {
        // The device is described before Init, because Init chooses the language, the aspect class
        // and the render size from it.
        Device::SetScreenSize(width, height);
        Device::SetSystemLanguage(language);
        // Held by the fixture so that Restart can load the same content again.
        content = std::make_unique<DataTestContent>(shape);
        GameDatabase::Init(content->Load());
        SettingsManager::Init(&audio);
    }
    // A later start on the same store and device.
    void Restart() {
        // Only the static state and the recorded calls are dropped. What the second Init finds
        // must therefore come from the store, and audio.calls then holds nothing but what that
        // Init sent.
        GameDatabase::ResetForTests();
        SettingsManager::ResetForTests();
        audio.calls.clear();
        GameDatabase::Init(content->Load());
        SettingsManager::Init(&audio);
    }

    MemoryPreferenceStore store;
    RecordingAudio audio;
    std::unique_ptr<DataTestContent> content;
};

TEST_F(SettingsManagerTest, FirstStartOnALargeGermanPhone) {
    Start(2400, 1080, "de");
    EXPECT_EQ(GameDatabase::currentLanguageIndex(), 6);
    EXPECT_TRUE(SettingsManager::IsHighDetailOn());
    // A default of -1 tells a missing key from a stored 0; the same default is used for this
    // purpose throughout the tests.
    EXPECT_EQ(store.GetInt("IsHighDetail", -1), 1);
    EXPECT_EQ(SettingsManager::screenAspectRatio(), ScreenAspectRatio::r19_5_9);
    // Both sides are drawn at 85 percent: 2400 x 0.85 = 2040 and 1080 x 0.85 = 918.
    EXPECT_EQ(Device::renderWidth(), 2040);
    EXPECT_EQ(Device::renderHeight(), 918);
    EXPECT_EQ(Device::vSyncCount(), 0);
    EXPECT_EQ(Device::targetFrameRate(), 60);
    EXPECT_EQ(store.GetInt("SetupAfterInstall", -1), 1);
    EXPECT_EQ(store.GetInt("ImportPreviousVersionData_v3", -1), 1);
    // The switches reach the audio manager, sounds first.
    const std::vector<std::pair<std::string, bool>> expected = {{"sound", false}, {"music", false}};
    EXPECT_EQ(audio.calls, expected);
}

TEST_F(SettingsManagerTest, SystemLanguageChoosesTheRow) {
    // "ja" and "nl" have no row of their own and fall back to row 0, English.
    const std::pair<const char*, int> cases[] = {{"en", 0}, {"ru", 1}, {"pt", 2}, {"es", 3}, {"it", 4},
                                                 {"fr", 5}, {"de", 6}, {"ja", 0}, {"nl", 0}};
    for (auto [language, row] : cases) {
        // Without an empty store the second pass would count as a later start, and the system
        // language would no longer be looked at.
        store.Clear();
        GameDatabase::ResetForTests();
        SettingsManager::ResetForTests();
        Start(1920, 1080, language);
        EXPECT_EQ(GameDatabase::currentLanguageIndex(), row) << language;
    }
}

TEST_F(SettingsManagerTest, HighDetailFromTheNativeWidthOnFirstStartOnly) {
    Start(1600, 900);
    EXPECT_FALSE(SettingsManager::IsHighDetailOn());
    EXPECT_EQ(store.GetInt("IsHighDetail", -1), 0);

    // The setup does not run again: the player's own choice and language stay.
    SettingsManager::SetHighDetailOnState(true);
    GameDatabase::SetLanguageIndex(3);
    // A repeated setup would show in both checks below: "fr" would give row 5, and a width of 1000
    // would turn high detail off.
    Device::SetSystemLanguage("fr");
    Device::SetScreenSize(1000, 600);
    Restart();
    EXPECT_TRUE(SettingsManager::IsHighDetailOn());
    EXPECT_EQ(GameDatabase::currentLanguageIndex(), 3);

    store.Clear();
    GameDatabase::ResetForTests();
    SettingsManager::ResetForTests();
    // 1600 is still off and 1700 is on, so the limit lies between them. It must be compared with
    // the native width: the render width here is 1700 x 0.85 = 1445, which would fall on the low
    // side.
    Start(1700, 1000);
    EXPECT_TRUE(SettingsManager::IsHighDetailOn());
}

TEST_F(SettingsManagerTest, SecondInitDoesNothing) {
    Start(1920, 1080);
    audio.calls.clear();
    // Without the resize notice (the reset drops it) only a second Init could see the new screen.
    Device::ScreenSizeChanged.Clear();
    // 600 / 800 = 0.75 belongs to the 4:3 class, so a second classification could not go
    // unnoticed.
    Device::SetScreenSize(800, 600);
    SettingsManager::Init(&audio);
    EXPECT_TRUE(audio.calls.empty());
    EXPECT_EQ(SettingsManager::screenAspectRatio(), ScreenAspectRatio::r16_9);
}

TEST_F(SettingsManagerTest, AspectRatioClasses) {
    struct Case {
        int width, height;
        ScreenAspectRatio expected;
    };
    // The class follows from height divided by width, the number noted beside the rows. Range ends
    // belong to no class: 0.44 and 0.495 leave the old value in place. The portrait screen gives
    // 2400 / 1080, about 2.22, above every range.
    const Case cases[] = {
        {2400, 1080, ScreenAspectRatio::r19_5_9},  // 0.45
        {2000, 800, ScreenAspectRatio::r19_5_8},   // 0.4
        {1920, 1080, ScreenAspectRatio::r16_9},    // 0.5625
        {1024, 768, ScreenAspectRatio::r4_3},      // 0.75
        {2000, 1100, ScreenAspectRatio::r16_9},    // 0.55
        // On a boundary or in a gap: the class stays as it was, r19_5_9 at start-up.
        {2500, 1100, ScreenAspectRatio::r19_5_9},  // 0.44 exactly
        {1000, 494, ScreenAspectRatio::r19_5_9},   // 0.494
        {1000, 495, ScreenAspectRatio::r19_5_9},   // 0.495
        {1000, 592, ScreenAspectRatio::r19_5_9},   // between 0.59 and 0.595
        {1000, 390, ScreenAspectRatio::r19_5_9},   // 0.39
        {1000, 300, ScreenAspectRatio::r19_5_9},   // below every class
        {1000, 830, ScreenAspectRatio::r19_5_9},   // 0.83
        {1080, 2400, ScreenAspectRatio::r19_5_9},  // portrait
    };
    for (const auto& c : cases) {
        store.Clear();
        GameDatabase::ResetForTests();
        // Puts the class back to its start value. Otherwise a ratio in a gap would keep the class
        // of the case before it.
        SettingsManager::ResetForTests();
        Start(c.width, c.height);
        EXPECT_EQ(SettingsManager::screenAspectRatio(), c.expected) << c.width << " x " << c.height;
    }
}

TEST_F(SettingsManagerTest, RenderResolutionOfLargeScreens) {
    struct Case {
        int width, height;
        int renderWidth, renderHeight;
    };
    // 1000 x 600 and 1001 x 600 differ by one pixel of width, and only the wider one is reduced.
    // Each side is scaled and rounded by itself, so the ratio can shift slightly.
    const Case cases[] = {
        {2400, 1080, 2040, 918},
        {1920, 1080, 1632, 918},
        {1000, 600, 1000, 600},  // kept
        {1001, 600, 851, 510},   // 850.85 and 510
        {1010, 630, 858, 536},   // 858.5 to 858 and 535.5 to 536: halves go to the even neighbour
        {1030, 570, 876, 484},   // 875.5 to 876 and 484.5 to 484
    };
    for (const auto& c : cases) {
        store.Clear();
        GameDatabase::ResetForTests();
        SettingsManager::ResetForTests();
        // Wipes the size left by the previous case, so that it cannot pass for a result of this
        // one.
        Device::SetRenderResolution(0, 0);
        Start(c.width, c.height);
        EXPECT_EQ(Device::renderWidth(), c.renderWidth) << c.width << " x " << c.height;
        EXPECT_EQ(Device::renderHeight(), c.renderHeight) << c.width << " x " << c.height;
    }
}

// A window resized while the game runs: the class and the render resolution follow the new size,
// as they would have been chosen at start, and the interface hears of it once per change.
TEST_F(SettingsManagerTest, AResizedScreenIsClassifiedAndSizedAgain) {
    int changes = 0;
    // Subscribed before Start, yet the first resize must bring the count to exactly 1: the choice
    // made at start-up raises no ScreenChanged.
    SettingsManager::ScreenChanged += [&] { ++changes; };
    Start(1920, 1080);
    ASSERT_EQ(Device::renderWidth(), 1632);
    struct Case {
        int width, height;
        ScreenAspectRatio expected;
        int renderWidth, renderHeight;
    };
    // The order of the rows matters. 2400 x 1080 comes after a 4:3 screen, so its class has to be
    // chosen anew, and 1000 x 592 then keeps that class because 0.592 lies in a gap.
    const Case cases[] = {
        {1280, 960, ScreenAspectRatio::r4_3, 1088, 816},
        {800, 600, ScreenAspectRatio::r4_3, 800, 600},  // small again: full size, not the old 1088 x 816
        {2400, 1080, ScreenAspectRatio::r19_5_9, 2040, 918},
        {1000, 592, ScreenAspectRatio::r19_5_9, 1000, 592},  // in a gap: the class stays
        {1920, 1080, ScreenAspectRatio::r16_9, 1632, 918},
    };
    int expectedChanges = 0;
    for (const auto& c : cases) {
        Device::SetScreenSize(c.width, c.height);
        EXPECT_EQ(changes, ++expectedChanges);
        EXPECT_EQ(SettingsManager::screenAspectRatio(), c.expected) << c.width << " x " << c.height;
        EXPECT_EQ(Device::renderWidth(), c.renderWidth) << c.width << " x " << c.height;
        EXPECT_EQ(Device::renderHeight(), c.renderHeight) << c.width << " x " << c.height;
    }
    // The same size again is no change.
    Device::SetScreenSize(1920, 1080);
    EXPECT_EQ(changes, expectedChanges);
}

TEST_F(SettingsManagerTest, ARenderResolutionFromTheCommandLineStaysAsAsked) {
    // Applied before Start, so that Init already finds the request. Without it 1920 x 1080 would
    // be drawn at 1632 x 918.
    ASSERT_EQ(Device::ApplyOverrides({"--render", "640x360"}), "");
    Start(1920, 1080);
    EXPECT_EQ(Device::renderWidth(), 640);
    // The resize still changes the class; only the render size is held. Without the override it
    // would become 800 x 600 here.
    Device::SetScreenSize(800, 600);
    EXPECT_EQ(SettingsManager::screenAspectRatio(), ScreenAspectRatio::r4_3);
    EXPECT_EQ(Device::renderWidth(), 640);
    EXPECT_EQ(Device::renderHeight(), 360);
}

TEST_F(SettingsManagerTest, SwitchesPersistAndReachTheAudio) {
    Start(1920, 1080);
    // Drops the two calls made by Init, so that only those of the setter are compared.
    audio.calls.clear();
    SettingsManager::SetSoundsMuteState(true);
    EXPECT_TRUE(SettingsManager::IsSoundsMute());
    EXPECT_EQ(store.GetInt("IsSoundsMute", -1), 1);
    // Both switches are applied again; music stays as it was.
    std::vector<std::pair<std::string, bool>> expected = {{"sound", true}, {"music", false}};
    EXPECT_EQ(audio.calls, expected);

    audio.calls.clear();
    SettingsManager::SetMusicMuteState(true);
    expected = {{"sound", true}, {"music", true}};
    EXPECT_EQ(audio.calls, expected);
    EXPECT_EQ(store.GetInt("IsMusicMute", -1), 1);

    SettingsManager::SetHighDetailOnState(false);
    EXPECT_EQ(store.GetInt("IsHighDetail", -1), 0);

    Restart();
    EXPECT_TRUE(SettingsManager::IsSoundsMute());
    EXPECT_TRUE(SettingsManager::IsMusicMute());
    EXPECT_FALSE(SettingsManager::IsHighDetailOn());
    // expected still holds both switches as muted. Restart emptied the list, so these two calls
    // come from the new Init, which passes on the stored values.
    EXPECT_EQ(audio.calls, expected);
}

TEST_F(SettingsManagerTest, SwitchesLoadOnlyFromOne) {
    // Marks the first-start setup as done. Otherwise it would run on this 1920 wide screen and
    // overwrite the stored IsHighDetail with 1. The values 2 and -1 below must both load as off.
    store.SetInt("SetupAfterInstall", 1);
    store.SetInt("IsSoundsMute", 2);
    store.SetInt("IsMusicMute", 1);
    store.SetInt("IsHighDetail", -1);
    Start(1920, 1080);
    EXPECT_FALSE(SettingsManager::IsSoundsMute());
    EXPECT_TRUE(SettingsManager::IsMusicMute());
    EXPECT_FALSE(SettingsManager::IsHighDetailOn());
}

TEST_F(SettingsManagerTest, WithoutAnAudioManagerTheSwitchesStillPersist) {
    // Start always passes the recorder, so its steps are repeated by hand with a null target. Both
    // Init and the setters have to cope without one.
    Device::SetScreenSize(1920, 1080);
    content = std::make_unique<DataTestContent>();
    GameDatabase::Init(content->Load());
    SettingsManager::Init(nullptr);
    SettingsManager::SetMusicMuteState(true);
    EXPECT_EQ(store.GetInt("IsMusicMute", -1), 1);
}

// The previous version had six tricks; its third became the new third and fourth.
TEST_F(SettingsManagerTest, ImportOfThePreviousVersionsTricks) {
    struct Case {
        std::vector<std::pair<int, int>> oldKeys;  // i -> value of "Tricks<i>Unlocked"
        int unlockedUpTo;
    };
    // The highest old key with value 1 decides, and all tricks up to its new number are unlocked.
    // Old 1 and 2 keep their numbers, 3 reaches up to 4, and 4 to 6 move up by one. With {2, 6}
    // the result is 7, although old 3, 4 and 5 were never set; in {3, 5} the 0 of key 5 does not
    // count, so it stays at 4.
    const Case cases[] = {
        {{}, 0},
        {{{1, 1}}, 1},
        {{{1, 1}, {2, 1}}, 2},
        {{{3, 1}, {5, 0}}, 4},
        {{{4, 1}}, 5},
        {{{5, 1}}, 6},
        {{{2, 1}, {6, 1}}, 7},
        {{{6, 2}}, 0},  // only 1 counts
    };
    for (const auto& c : cases) {
        store.Clear();
        GameDatabase::ResetForTests();
        SettingsManager::ResetForTests();
        // The old keys start with "Tricks" and the new ones with "Trick", so both sets can lie in
        // one store without clashing. They are written after Clear and before Start, because the
        // import runs during Init.
        for (auto [i, value] : c.oldKeys) store.SetInt("Tricks" + std::to_string(i) + "Unlocked", value);
        // Eight tricks: every number the import can name is in the list.
        Start(1920, 1080, "en", DataShape{.tricks = 8});
        for (int t = 1; t < 8; ++t) {
            const bool unlocked = t <= c.unlockedUpTo;
            EXPECT_EQ(GameDatabase::tricks()[t].unlocked, unlocked) << "up to " << c.unlockedUpTo << ", trick " << t;
            // A locked trick may have no key at all: the default of 0 covers that case as well as
            // a stored 0.
            EXPECT_EQ(store.GetInt("Trick" + std::to_string(t) + "Unlocked", 0), unlocked ? 1 : 0);
        }
    }
}

TEST_F(SettingsManagerTest, ImportIgnoresTricksBeyondTheList) {
    // Old key 6 stands for new tricks up to 7, but this list ends at index 4. All five are
    // unlocked, and no keys are written for the numbers just past the end.
    store.SetInt("Tricks6Unlocked", 1);
    Start(1920, 1080, "en", DataShape{.tricks = 5});
    for (int t = 0; t < 5; ++t) EXPECT_TRUE(GameDatabase::tricks()[t].unlocked) << t;
    EXPECT_FALSE(store.HasKey("Trick5Unlocked"));
    EXPECT_FALSE(store.HasKey("Trick6Unlocked"));
}

TEST_F(SettingsManagerTest, ImportOfThePreviousVersionsLevels) {
    struct Case {
        std::vector<int> unlocked;  // i of "GameLevels<i>Unlocked" = 1
        int levelCompletedCount;
    };
    // The highest unlocked old index i gives a count of i + 1: for {2, 7} that is 8, whatever lies
    // between. With no old key the count is 1.
    const Case cases[] = {
        {{}, 1},
        {{4}, 5},
        {{2, 7}, 8},
        {{19}, 20},  // the last classic level
        {{20}, 1},   // beyond the old keys the import reads
    };
    for (const auto& c : cases) {
        store.Clear();
        GameDatabase::ResetForTests();
        SettingsManager::ResetForTests();
        for (int i : c.unlocked) store.SetInt("GameLevels" + std::to_string(i) + "Unlocked", 1);
        Start(1920, 1080, "en", DataShape{.classicLevels = 20});
        EXPECT_EQ(GameDatabase::LevelCompletedCount(), c.levelCompletedCount);
    }
}

TEST_F(SettingsManagerTest, ImportRunsOnce) {
    Start(1920, 1080, "en", DataShape{.classicLevels = 20});
    EXPECT_EQ(GameDatabase::LevelCompletedCount(), 1);
    // Old keys that turn up after the import are not read.
    store.SetInt("GameLevels4Unlocked", 1);
    store.SetInt("Tricks2Unlocked", 1);
    // A second import would read key 4 as a count of 5, and trick key 2 would unlock tricks 1 and
    // 2.
    Restart();
    EXPECT_EQ(GameDatabase::LevelCompletedCount(), 1);
    EXPECT_FALSE(GameDatabase::tricks()[1].unlocked);
}

}  // namespace
}  // namespace salto
