// The menu frame in the shipped game scene: the navigation buttons open their pages, and the bar
// draws coins, button states, circles, the back button and the separator from the progress store.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestInput.h"
#include "game/core/Configuration.h"
#include "game/data/Localization.h"
#include "game/ui/MenuFixture.h"
#include "game/ui/TouchListener.h"

using namespace salto;

namespace {

// The order is the page number: entry 2 is the button that must open page 2. The same index is
// used for the bar's buttons and the menu's pages.
constexpr const char* BUTTON_NAMES[] = {"LevelsButton", "SkillsButton", "TricksButton", "ClothesButton",
                                        "SettingsButton"};

class NavigationBarTest : public test::MenuFixture {
protected:
    // The step after showing the menu gives the bar and its buttons a frame before a test clicks
    // them.
    void OpenMenu(bool backButtonVisible = false) {
        ui->EnableMenuPage(backButtonVisible);
        harness->Step();
    }
    static void UnlockAllTricks() {
        for (int i = 0; i < static_cast<int>(GameDatabase::tricks().size()); ++i) GameDatabase::UnlockTrick(i);
    }
    // Buys one point at a time and reads the level again on each pass, so it ends exactly at the
    // maximum from any starting level. A false flag skips its loop, and both loops count on a
    // purchase raising the level, or they would not end.
    static void BuySkillsUpToTheTop(bool flipSpeed, bool jumpPower) {
        while (flipSpeed && GameDatabase::skills().maxFlipSpeed < Configuration::MAX_SKILL_POINTS)
            GameDatabase::AddFlipSpeed();
        while (jumpPower && GameDatabase::skills().maxJumpPower < Configuration::MAX_SKILL_POINTS)
            GameDatabase::AddJumpPower();
    }
    float SeparatorX() const { return bar->separatorRectT()->anchoredPosition().x; }
};

TEST_F(NavigationBarTest, EachButtonOpensItsPageAndOnlyThatButtonIsInactiveWithItsPressTint) {
    OpenMenu();
    // Stops the test before a list of another length could be indexed with these names' positions.
    ASSERT_EQ(bar->navButtons().size(), std::size(BUTTON_NAMES));
    ASSERT_EQ(menu->menuPages().size(), std::size(BUTTON_NAMES));
    // Each click goes to a page other than the open one, because the open page's button takes no
    // touches. Ending on 0 leaves the state that the checks after the loop rely on.
    for (int page : {2, 4, 0}) {
        SCOPED_TRACE(page);
        UITestInput::Click(harness->runtime(), std::string(NAV_BUTTONS) + BUTTON_NAMES[page]);
        harness->Step();
        EXPECT_EQ(menu->currentPage(), page);
        for (int i = 0; i < static_cast<int>(bar->navButtons().size()); ++i) {
            TouchListener* button = bar->navButtons()[static_cast<std::size_t>(i)];
            const TargetGraphicsStruct& look = button->targetImages().front();
            EXPECT_EQ(button->GetActiveState(), i != page) << i;
            // The open page's button keeps its press tint for as long as the page is open; the
            // others must be back at their start colour, including the one that was open before.
            EXPECT_EQ(look.targetGraphic->color(), i == page ? look.pressColor : look.startColor) << i;
            EXPECT_EQ(menu->menuPages()[static_cast<std::size_t>(i)]->gameObject()->activeSelf(), i == page) << i;
        }
    }
    // The open page's button ignores a touch; a number without a page changes nothing.
    UITestInput::Click(harness->runtime(), std::string(NAV_BUTTONS) + BUTTON_NAMES[0]);
    harness->Step();
    // 5 and -1 lie just outside the valid pages 0 to 4, one on each side.
    menu->OpenPage(5);
    menu->OpenPage(-1);
    EXPECT_EQ(menu->currentPage(), 0);
    EXPECT_TRUE(menu->menuPages()[0]->gameObject()->activeSelf());
}

// The tricks circle shows while a trick is still locked, the skills circle while either skill is
// below its maximum. That is why flip speed alone at the top leaves the skills circle on, and it
// goes out when jump power is there too.
TEST_F(NavigationBarTest, NotificationCirclesFollowWhatIsLeftToBuy) {
    struct Case {
        const char* name;
        bool allTricks;
        bool flipSpeedBought;
        bool jumpPowerBought;
        bool tricksCircle;
        bool skillsCircle;
    } cases[] = {
        {"fresh start", false, false, false, true, true},
        {"every trick bought", true, false, false, false, true},
        {"flip speed at the top", false, true, false, true, true},
        {"both skills at the top", false, true, true, true, false},
        {"nothing left to buy", true, true, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Boot uses the same store again, so without clearing it the tricks and skills of one case
        // would carry over into the next. It has to happen before the boot, so that the game
        // starts from an empty store.
        store.Clear();
        Boot(1920, 1080);
        if (c.allTricks) UnlockAllTricks();
        // Everything is bought before the menu opens, so the bar is first drawn from the finished
        // state. The bar pointer used below is the one set by the Boot of this case.
        BuySkillsUpToTheTop(c.flipSpeedBought, c.jumpPowerBought);
        OpenMenu();
        EXPECT_EQ(bar->navNotificationCircle(NavigationBar::CIRCLE_TRICKS)->activeSelf(), c.tricksCircle);
        EXPECT_EQ(bar->navNotificationCircle(NavigationBar::CIRCLE_SKILLS)->activeSelf(), c.skillsCircle);
        // They sit on the tricks and skills buttons.
        EXPECT_EQ(bar->navNotificationCircle(NavigationBar::CIRCLE_TRICKS)->parent(), bar->navButtons()[2]->gameObject());
        EXPECT_EQ(bar->navNotificationCircle(NavigationBar::CIRCLE_SKILLS)->parent(), bar->navButtons()[1]->gameObject());
    }
}

TEST_F(NavigationBarTest, BackButtonLabelAndSeparatorPerLanguage) {
    OpenMenu(true);
    for (int language = 0; language < Configuration::LANGUAGE_COUNT; ++language) {
        SCOPED_TRACE(language);
        // A language change redraws the shown bar at once.
        GameDatabase::SetLanguageIndex(language);
        EXPECT_TRUE(bar->backButton()->activeSelf());
        EXPECT_TRUE(bar->separatorImage()->enabled());
        // Both the word and the separator position are looked up by the same language number, and
        // no step is run between the change and these checks.
        EXPECT_EQ(bar->backButtonText()->text(), std::string(Localization::GetWord(language, NavigationBar::WORD_BACK)));
        EXPECT_FLOAT_EQ(SeparatorX(), NavigationBar::SEPARATOR_X_BY_LANGUAGE[static_cast<std::size_t>(language)]);
    }
    // The loop compares the bar with this very table, so a wrong entry would pass there. Three
    // rows are therefore pinned to written-out values.
    EXPECT_EQ(NavigationBar::SEPARATOR_X_BY_LANGUAGE[0], 304.8f);
    EXPECT_EQ(NavigationBar::SEPARATOR_X_BY_LANGUAGE[4], 379.8f);
    EXPECT_EQ(NavigationBar::SEPARATOR_X_BY_LANGUAGE[6], 355.6f);

    // A row outside the table leaves the separator where it was.
    const float before = SeparatorX();
    const float y = bar->separatorRectT()->anchoredPosition().y;
    // The separator must stay at the place of the last language in the loop.
    GameDatabase::SetLanguageIndex(9);
    EXPECT_EQ(SeparatorX(), before);

    // Without the way back the separator opens the bar, undrawn; its height never changes.
    GameDatabase::SetLanguageIndex(0);
    // Back to a language that has a row before the bar is shown again. The position without a back
    // button is a single fixed one, not taken from the table.
    OpenMenu(false);
    EXPECT_FALSE(bar->backButton()->activeSelf());
    EXPECT_FALSE(bar->separatorImage()->enabled());
    EXPECT_FLOAT_EQ(SeparatorX(), 32.80005f);
    EXPECT_EQ(bar->separatorRectT()->anchoredPosition().y, y);
}

// While the bar is up, a change in the balance reaches its text at once, with no step in between.
// While it is hidden, the store goes on to 50 and the text stays at 45 until the next showing
// catches up.
TEST_F(NavigationBarTest, CoinTotalFollowsTheStoreWhileTheBarIsShown) {
    GameDatabase::AddCoins(40);
    OpenMenu();
    EXPECT_EQ(bar->coinCountText()->text(), "40");
    GameDatabase::AddCoins(5);
    EXPECT_EQ(bar->coinCountText()->text(), "45");

    ui->EnableGamePage();
    GameDatabase::AddCoins(5);
    EXPECT_EQ(bar->coinCountText()->text(), "45") << "a hidden bar is not drawn";
    OpenMenu();
    EXPECT_EQ(bar->coinCountText()->text(), "50");
}

// The button's visibility is settled at the moment the bar is shown and then left alone. Each
// change in the ads is therefore followed by a trip to the game page and back, which forces a new
// decision.
TEST_F(NavigationBarTest, RewardButtonIsDecidedWhenTheBarIsShown) {
    EXPECT_EQ(bar->adRewardCoinBonusText()->text(), "+ 25");
    auto* ads = harness->runtime().FindComponent<AdsManager>();
    OpenMenu();
    EXPECT_FALSE(bar->adRewardVideoButton()->activeSelf()) << "no video ready";

    ads->Initialize();
    // Runs one second past the ready timer, so the video is ready beyond doubt and the still
    // hidden button can only be due to the bar not having been shown again.
    harness->Advance(Configuration::REWARDED_READY_TIMER + 1.0f);
    ASSERT_TRUE(ads->isRewardedVideoReady());
    EXPECT_FALSE(bar->adRewardVideoButton()->activeSelf()) << "not re-evaluated while the bar stays up";

    ui->EnableGamePage();
    OpenMenu();
    EXPECT_TRUE(bar->adRewardVideoButton()->activeSelf());

    ads->DisableAds();
    ui->EnableGamePage();
    OpenMenu();
    EXPECT_FALSE(bar->adRewardVideoButton()->activeSelf()) << "ads switched off";
}

}  // namespace

#include "engine/platform/AdKitTestEnvironment.h"
#include "engine/platform/services/GameServicesPlatform.h"
#include "engine/platform/services/GameServicesSettings.h"
#include "engine/platform/services/LeaderboardOverlay.h"
#include "game/services/SocialSystemManager.h"

namespace {

// Follows one click through sign-in to the open leaderboard, with the services' delay played by
// hand.
TEST_F(NavigationBarTest, TheLeaderboardButtonSignsInAndOpensTheLeaderboardScreen) {
    test::AdKitTestEnvironment kits;
    GameServicesPlatform::ResetForTests();
    SocialSystemManager::ResetForTests();
    // Switches automatic sign-in off before Initialize, so the 1 found at the end must come from
    // the click. The -1 default there would tell a missing key from a stored 0.
    store.SetInt(SocialSystemManager::AUTO_AUTHENTICATE_KEY, 0);
    SocialSystemManager::Initialize();
    OpenMenu();
    UITestInput::Click(harness->runtime(), "Game/Menu/NavigationBar/LeaderboardButton");
    harness->Step();
    // The services answer only after their latency, so their clock is moved on by that much, and
    // the next step lets the game act on the answer.
    test::AdKitTestEnvironment::Advance(GameServicesSettings::current().latencySeconds);
    harness->Step();
    EXPECT_EQ(store.GetInt(SocialSystemManager::AUTO_AUTHENTICATE_KEY, -1), 1);
    EXPECT_NE(LeaderboardOverlay::current(), nullptr);
    // The fixture's TearDown does not cover these two static services, so the test resets them
    // itself. The checks above do not end the test when they fail, so these lines are still
    // reached.
    SocialSystemManager::ResetForTests();
    GameServicesPlatform::ResetForTests();
}

}  // namespace
