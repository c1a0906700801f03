// The levels page and the settings page in the real menu, through the start scene headless: what
// they show against the store, and what their buttons do.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Harness.h"
#include "engine/core/Time.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Device.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestInput.h"
#include "game/audio/MusicSourceController.h"
#include "game/audio/SoundSourceController.h"
#include "game/core/Configuration.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameLevelData.h"
#include "game/data/LocationData.h"
#include "game/data/Localization.h"
#include "game/data/SettingsManager.h"
#include "game/flow/Coordinator.h"
#include "game/flow/PrivacyConfirmationManager.h"
#include "game/level/LevelBoot.h"
#include "game/services/AdsManager.h"
#include "game/ui/GameLevelsPage.h"
#include "game/ui/GameModeSelectionPanel.h"
#include "game/ui/MenuPageManager.h"
#include "game/ui/UserInterfaceManager.h"
#include "game/world/LocationLoader.h"
#include "game/services/AdsManagerFixture.h"
#include "MenuBoot.h"

namespace salto {
namespace {

// Boots the whole menu headless, injects clicks, and compares what the scene shows with
// GameDatabase, SettingsManager and the in-memory store. A fixture test starts with BootToMenu,
// which fills the harness, ui and coordinator pointers that the helpers dereference. From there a
// click goes through UITestInput, a stepped frame lets the page react, and the test reads back
// texts, sprites, stored values or the coordinator's load target. The page arithmetic is tested
// apart, without booting anything.
constexpr const char* LEVELS = "Game/Menu/Pages/LevelsPage";
constexpr const char* SETTINGS = "Game/Menu/Pages/SettingsPage";
// These are the indices OpenPage takes, so they depend on the order of the menu's pages and must
// change with it.
constexpr int LEVELS_PAGE = 0;
constexpr int SETTINGS_PAGE = 4;

class MenuPages : public ::testing::Test {
protected:
    void SetUp() override {
        test::BeginMenuRun(store, 1920, 1080, ads);
        // Records the command in place of opening a browser, and returns true so that the caller
        // sees a successful launch.
        Browser::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    void TearDown() override {
        test::EndMenuRun(harness);
        // The launcher captured this fixture by pointer, so it has to be removed before the
        // fixture is destroyed, or a later launch would write into a dead object.
        Browser::SetLauncher({});
    }
    // A later start (consent given, tutorial seen) up to the idle menu, on page `page`.
    void BootToMenu(int page) {
        test::BootToIdleMenu(store, harness, ui, coordinator);
        // A fatal assertion in a helper returns from that helper alone, so without this check the
        // code would go on to use a ui pointer that the boot may not have set.
        if (HasFatalFailure()) return;
        ui->menuPageManager()->OpenPage(page);
        harness->Step(2);
    }
    // Both conditions are needed: a pending load target means a load is under way, and a fade can
    // still cover the screen when there is no target.
    bool Idle() const { return coordinator->loadTarget() == GameLoadTarget::None && !ui->isFading(); }
    bool MenuShown() const { return ui->menuPageManager()->gameObject()->activeInHierarchy(); }
    // True when the object exists and it and its parents are active. A path that does not resolve
    // counts as not shown, so an EXPECT_FALSE on it holds too.
    bool Shown(const std::string& path) const {
        Object* o = harness->Find(path);
        return o && o->activeInHierarchy();
    }
    // A missing text comes back as a marker holding its path, so a comparison fails with a
    // readable message and there is no null to dereference.
    std::string TextAt(const std::string& path) const {
        auto* t = harness->Get<Text>(path);
        return t ? t->text() : "<missing " + path + ">";
    }
    // Sprites are compared by address, so a match means the very same sprite object as the
    // location's icon, not one that looks alike. Null means no image or no sprite.
    const Sprite* ViewIcon(int view) const {
        auto* image = harness->Get<Image>(std::string(LEVELS) + "/Views/View" + std::to_string(view) + "/Icon");
        return image ? image->sprite().get() : nullptr;
    }
    // Goes from level to location: the mode picks the level list, the level's data gives a
    // location number, and that number is used directly as a zero-based index into the locations.
    // Neither index is checked, so the caller must pass a level that exists.
    const LocationData& LocationOf(GameMode mode, int levelIndex) const {
        const auto& levels = mode == GameMode::Freedom ? GameDatabase::gameLevelsFreedom() : GameDatabase::gameLevels();
        return *GameDatabase::locations()[static_cast<std::size_t>(levels[static_cast<std::size_t>(levelIndex)].data->locationNumber())];
    }
    bool UiSoundPlaying() const {
        auto* sound = harness->Get<SoundSourceController>(std::string(LEVELS) + "/UiSound");
        return sound && sound->targetAudioSource()->isPlaying();
    }
    // The extra frame lets the page act on the click before the test looks. Tests that care about
    // the moment between press and release send the two separately.
    void Click(const std::string& path) {
        UITestInput::Click(harness->runtime(), path);
        harness->Step(1);
    }

    MemoryPreferenceStore store;
    std::unique_ptr<Harness> harness;
    UserInterfaceManager* ui = nullptr;
    Coordinator* coordinator = nullptr;
    std::vector<std::vector<std::string>> launched;
    test::FakeAds* ads = nullptr;
};

}  // namespace

// The count is levels divided by views, rounded up: 20 levels on 8 views fill two pages and leave
// 4 for a third, 16 fill exactly two, 17 need a third, and no levels give no pages.
TEST(GameLevelsPageRules, PagesForLevelsAndViews) {
    struct Case {
        int levels, views, pages;
    };
    for (const Case& c : {Case{20, 8, 3}, Case{12, 8, 2}, Case{16, 8, 2}, Case{17, 8, 3}, Case{1, 8, 1}, Case{0, 8, 0}})
        EXPECT_EQ(GameLevelsPage::PageCount(c.levels, c.views), c.pages) << c.levels << " levels, " << c.views << " views";
}

TEST_F(MenuPages, LevelViewsFollowTheUnlockRuleAndOnlyAnUnlockedLevelStarts) {
    BootToMenu(LEVELS_PAGE);
    const int classic = static_cast<int>(GameDatabase::gameLevels().size());
    // The test unlocks and starts the second level, so the shipped list must hold at least two.
    ASSERT_GE(classic, 2);
    auto* page = harness->Get<GameLevelsPage>(LEVELS);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->currentGameMode(), GameMode::Standard);

    // A fresh store: level 1 open with its location's day icon, every other level locked.
    EXPECT_EQ(ViewIcon(0), LocationOf(GameMode::Standard, 0).IconDay().get());
    EXPECT_EQ(TextAt(std::string(LEVELS) + "/Views/View0/Gradient/Number"), "1");
    // A page has eight views. With fewer levels than that, this loop stops at the last level and
    // the next one expects the remaining views to be hidden; with eight or more, the second loop
    // has nothing to check.
    for (int v = 1; v < std::min(classic, 8); ++v) {
        EXPECT_NE(ViewIcon(v), LocationOf(GameMode::Standard, v).IconDay().get()) << "view " << v;
        EXPECT_TRUE(Shown(std::string(LEVELS) + "/Views/View" + std::to_string(v)));
    }
    for (int v = classic; v < 8; ++v) EXPECT_FALSE(Shown(std::string(LEVELS) + "/Views/View" + std::to_string(v))) << v;
    EXPECT_TRUE(Shown(std::string(LEVELS) + "/Views/Highlight"));  // on level 1, the last played
    EXPECT_FALSE(Shown(std::string(LEVELS) + "/PrevButton"));

    // A locked level does nothing and plays nothing.
    Click(std::string(LEVELS) + "/Views/View1");
    // Click has already stepped a frame, so a load wrongly requested by the locked view would be
    // visible here.
    EXPECT_EQ(coordinator->loadTarget(), GameLoadTarget::None);
    EXPECT_FALSE(UiSoundPlaying());

    // Completing level 1 opens level 2; its view now starts it through the coordinator.
    GameDatabase::SetLevelCompletedCount(2);
    // The count is one above the number of completed levels: a fresh store stands at 1 with only
    // index 0 open, and 2 opens index 1. Reload redraws the views from the new count.
    page->Reload();
    EXPECT_EQ(ViewIcon(1), LocationOf(GameMode::Standard, 1).IconDay().get());
    Click(std::string(LEVELS) + "/Views/View1");
    EXPECT_TRUE(UiSoundPlaying());
    EXPECT_EQ(coordinator->loadTarget(), GameLoadTarget::Level);
    // Idle alone is also true in the menu, so the hidden menu is what proves that the level took
    // its place. The limit of 300 keeps a stuck load from hanging the test.
    ASSERT_TRUE(harness->StepUntil([&] { return Idle() && !MenuShown(); }, 60 * 5));
    EXPECT_EQ(GameDatabase::lastGameLevelStandardIndex(), 1);
}

// The two mode buttons act as one toggle: pressing ClassicButton while in classic mode goes to
// freedom, and pressing it again comes back.
TEST_F(MenuPages, ModeSwitchKeepsEachModesPageAndDayNightSwapsIconsAndPersists) {
    BootToMenu(LEVELS_PAGE);
    auto* page = harness->Get<GameLevelsPage>(LEVELS);
    ASSERT_FALSE(GameDatabase::gameLevelsFreedom().empty());
    const int price = GameDatabase::gameLevelsFreedom()[0].data->LevelCompletedCountPrice();

    Click(std::string(LEVELS) + "/ModePanel/FreedomButton");
    EXPECT_EQ(page->currentGameMode(), GameMode::Freedom);
    // Written as a comparison because the first freedom level's price comes from the game data;
    // the check holds whether or not a fresh store already meets it.
    EXPECT_EQ(GameLevelsPage::IsUnlocked(GameMode::Freedom, 0), GameDatabase::LevelCompletedCount() >= price);
    // The count starts at 1, so a price of 0 must not pull it below that.
    GameDatabase::SetLevelCompletedCount(std::max(price, 1));
    page->Reload();  // back to the coordinator's mode: classic
    EXPECT_EQ(page->currentGameMode(), GameMode::Standard);
    Click(std::string(LEVELS) + "/ModePanel/ClassicButton");
    EXPECT_EQ(page->currentGameMode(), GameMode::Freedom);
    EXPECT_TRUE(GameLevelsPage::IsUnlocked(GameMode::Freedom, 0));
    EXPECT_EQ(ViewIcon(0), LocationOf(GameMode::Freedom, 0).IconDay().get());
    Click(std::string(LEVELS) + "/ModePanel/ClassicButton");
    EXPECT_EQ(page->currentGameMode(), GameMode::Standard);
    EXPECT_EQ(page->pageIndex(GameMode::Standard), 0);

    Click(std::string(LEVELS) + "/DayTime/NightButton");
    EXPECT_EQ(GameDatabase::gameSettings().selectedDayTime, DayTime::Night);
    // The fallback is the opposite of the expected value, here 0 against 1 and below 1 against 0,
    // so a key that was not written fails the check.
    EXPECT_EQ(store.GetInt("CurrentDayTime", 0), 1);
    EXPECT_EQ(ViewIcon(0), LocationOf(GameMode::Standard, 0).IconNight().get());
    Click(std::string(LEVELS) + "/DayTime/DayButton");
    EXPECT_EQ(store.GetInt("CurrentDayTime", 1), 0);
    EXPECT_EQ(ViewIcon(0), LocationOf(GameMode::Standard, 0).IconDay().get());
}

TEST_F(MenuPages, ModeButtonsTakeTheirWordsAndGeometryInEachLanguage) {
    BootToMenu(LEVELS_PAGE);
    auto* classic = harness->Get<RectTransform>(std::string(LEVELS) + "/ModePanel/ClassicButton");
    auto* freedom = harness->Get<RectTransform>(std::string(LEVELS) + "/ModePanel/FreedomButton");
    auto* page = harness->Get<GameLevelsPage>(LEVELS);
    for (int language = 0; language < 7; ++language) {
        GameDatabase::SetLanguageIndex(language);
        page->Reload();
        // The table is indexed by language and needs an entry for each of the seven. Its x is a
        // distance from the centre: the classic button sits at minus x and the freedom button at
        // plus x, so a change to one entry moves both.
        const auto g = GameModeSelectionPanel::GEOMETRY_BY_LANGUAGE[static_cast<std::size_t>(language)];
        EXPECT_FLOAT_EQ(classic->anchoredPosition().x, -g.x) << language;
        EXPECT_FLOAT_EQ(freedom->anchoredPosition().x, g.x) << language;
        EXPECT_FLOAT_EQ(classic->sizeDelta().x, g.width) << language;
        EXPECT_EQ(TextAt(std::string(LEVELS) + "/ModePanel/FreedomButton/Label"), Localization::GetWord(language, 9));
    }
}

TEST_F(MenuPages, SettingsSwitchesPersistAndTakeEffect) {
    BootToMenu(SETTINGS_PAGE);
    struct Switch {
        const char* path;
        const char* key;
        // States each setting in the sense of "on", so the two mute flags are negated and a knob
        // right of centre means the same for all three rows.
        bool (*on)();
    };
    const Switch switches[] = {
        {"/Content/Sounds/Switch", "IsSoundsMute", [] { return !SettingsManager::IsSoundsMute(); }},
        {"/Content/Music/Switch", "IsMusicMute", [] { return !SettingsManager::IsMusicMute(); }},
        {"/Content/HighDetail/Switch", "IsHighDetail", [] { return SettingsManager::IsHighDetailOn(); }},
    };
    for (const Switch& s : switches) {
        const std::string path = std::string(SETTINGS) + s.path;
        auto* knob = harness->Get<RectTransform>(path + "/Knob");
        // Read from the running game, so the loop works whatever each setting's default is.
        const bool before = s.on();
        EXPECT_EQ(knob->anchoredPosition().x > 0, before) << s.path;
        Click(path);
        EXPECT_NE(s.on(), before) << s.path;
        EXPECT_EQ(knob->anchoredPosition().x > 0, !before) << s.path;
        // With -1 as the fallback, a key that is missing both times reads the same twice and fails
        // the inequality after the second press.
        const int stored = store.GetInt(s.key, -1);
        Click(path);
        EXPECT_EQ(s.on(), before) << s.path;
        EXPECT_NE(store.GetInt(s.key, -1), stored) << s.path << ": the second press is stored too";
    }
    // The mute switches reach the audio at once.
    Click(std::string(SETTINGS) + "/Content/Music/Switch");
    // The loop pressed each switch twice and left it as it began, so this single press mutes music
    // that was on at the start.
    EXPECT_TRUE(SettingsManager::IsMusicMute());
    auto* music = harness->runtime().FindComponent<MusicSourceController>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->targetAudioSource()->mute());
}

TEST_F(MenuPages, LanguagePanelRedrawsTheOpenPagesBeforeItCloses) {
    BootToMenu(SETTINGS_PAGE);
    const std::string panel = std::string(SETTINGS) + "/LanguagePanel";
    EXPECT_FALSE(Shown(panel));
    // Press and release fall on separate frames, as with a real finger, so a button that acts on
    // release gets its turn.
    UITestInput::Press(harness->runtime(), std::string(SETTINGS) + "/Content/Language/Button");
    harness->Step(1);
    UITestInput::Release(harness->runtime(), std::string(SETTINGS) + "/Content/Language/Button");
    harness->Step(1);
    ASSERT_TRUE(Shown(panel));

    Click(panel + "/Card/Languages/Language6");
    EXPECT_EQ(GameDatabase::currentLanguageIndex(), 6);
    // Choosing a language leaves the panel open, and the settings page behind it must already be
    // redrawn along with the panel's own title.
    EXPECT_TRUE(Shown(panel));
    EXPECT_EQ(TextAt(std::string(SETTINGS) + "/Content/Language/Header"), "SPRACHE");
    EXPECT_EQ(TextAt(std::string(SETTINGS) + "/Content/Language/Button/Label"), "DEUTSCH");
    EXPECT_EQ(TextAt(panel + "/Card/Title"), "SPRACHE");
    // Only the chosen language's button has the selected colour.
    const Color selected = harness->Get<Image>(panel + "/Card/Languages/Language6")->color();
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(harness->Get<Image>(panel + "/Card/Languages/Language" + std::to_string(i))->color(), selected) << i;

    UITestInput::Press(harness->runtime(), panel + "/Card/CloseButton");
    harness->Step(1);
    UITestInput::Release(harness->runtime(), panel + "/Card/CloseButton");
    harness->Step(1);
    EXPECT_FALSE(Shown(panel));
    EXPECT_EQ(TextAt(std::string(SETTINGS) + "/Content/Sounds/Header"), Localization::GetWord(6, 2));

    // The policy button opens the address and does nothing else.
    Click(std::string(SETTINGS) + "/Content/PrivacyPolicyButton");
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(launched.size(), 1u);
    // The address is the last argument; the command in front of it is left open.
    EXPECT_EQ(launched[0].back(), Configuration::PRIVACY_POLICY_URL);
    EXPECT_EQ(coordinator->loadTarget(), GameLoadTarget::None);
    EXPECT_TRUE(MenuShown());
}

TEST_F(MenuPages, ReplayTutorialStartsTheTutorialThroughTheCoordinator) {
    BootToMenu(SETTINGS_PAGE);
    const std::string button = std::string(SETTINGS) + "/Content/ReplayTutorialButton";
    UITestInput::Press(harness->runtime(), button);
    harness->Step(1);
    EXPECT_EQ(coordinator->loadTarget(), GameLoadTarget::None) << "on release, not on press";
    UITestInput::Release(harness->runtime(), button);
    harness->Step(1);
    EXPECT_EQ(coordinator->loadTarget(), GameLoadTarget::Tutorial);
}

TEST_F(MenuPages, TheBarsRewardButtonPlaysARewardedVideo) {
    BootToMenu(LEVELS_PAGE);
    ASSERT_NE(ads, nullptr);
    ads->rewardedReady = true;
    auto* manager = harness->runtime().FindComponent<AdsManager>();
    // The manager does not have to notice the fake's flag at once, so the test steps until it
    // reports a video, up to a limit of 18000.
    ASSERT_TRUE(harness->StepUntil([&] { return manager->isRewardedVideoReady(); }, 60 * 60 * 5));
    // The bar decides on its reward button when it is shown.
    Object* bar = harness->Find("Game/Menu/NavigationBar");
    bar->SetActive(false);
    bar->SetActive(true);
    harness->Step(2);
    const std::string button = "Game/Menu/AdRewardVideoButton";
    ASSERT_TRUE(Shown(button));
    Click(button);
    EXPECT_FALSE(Shown(button)) << "left up, it would offer the video just watched";
    harness->Advance(3.0);  // the ad break's panel comes first
    // Exactly one show: a click that started the video twice would fail here as well.
    EXPECT_EQ(ads->rewardedShows, 1);
}

}  // namespace salto
