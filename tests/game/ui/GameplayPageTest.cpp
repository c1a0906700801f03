/*
 * Builds the gameplay page in a headless runtime and checks it from two sides. Scripted pointers
 * press its buttons, and the events raised are read back from a log; direct calls on the page are
 * followed by reads of its sprites, texts, positions and active flags. The fixture subscribes a
 * recorder to the page's events, and taking the log also empties it, so each check sees just what
 * was raised since the last take. A button must be shown and the harness stepped before it is
 * pressed, which is why the touch tests switch button groups first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Harness.h"
#include "engine/platform/Device.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITestInput.h"
#include "game/data/GameDatabase.h"
#include "game/ui/GameplayPage.h"

using namespace salto;

namespace {

// The shipped page prefab over the shipped content database, driven through scripted pointers.
class GameplayPageTest : public ::testing::Test {
protected:
    // The screen, the preference store and the database are in place before the prefab is
    // instantiated, so nothing the page reads while it is built can come from an earlier test.
    void SetUp() override {
        Device::SetScreenSize(1920, 1080);
        Preferences::Use(&store);
        // The database is static and outlives each fixture. Without this reset, coins added by one
        // test would still be counted in the next, and the balance of 75 expected further down
        // would not hold.
        GameDatabase::ResetForTests();
        harness.runtime().AddSystem<UISystem>();
        GameDatabase::Init(harness.assets().Load<GameDatabaseData>("data/GameDatabase.json"));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the
        // database, root and page without checking them again.
        ASSERT_TRUE(GameDatabase::isInit());

        std::string error;
        root = SceneLoader::Instantiate(harness.runtime(), harness.assets(), "prefabs/gameplay_page.json", nullptr, &error);
        ASSERT_NE(root, nullptr) << error;
        page = root->GetComponent<GameplayPage>();
        ASSERT_NE(page, nullptr);
        // Comes last because it takes the addresses of events that are members of the page.
        LogAllEvents();
    }
    // Runs while the fixture's members still exist. Preferences was given the address of one of
    // them, so it must let go of it here, before the store is destroyed.
    void TearDown() override {
        GameDatabase::ResetForTests();
        Preferences::Use(nullptr);
        Device::Reset();
    }

    // Gives every listed event a subscriber that appends the event's name, so one ordered list
    // shows both which events came and in what order. An event left out of the table would go
    // unnoticed by the tests.
    void LogAllEvents() {
        struct Named {
            Event<>* event;
            const char* name;
        };
        const Named events[] = {
            {&page->JumpButtonDown, "JumpButtonDown"},
            {&page->JumpButtonUp, "JumpButtonUp"},
            {&page->FirstFlipButtonDown, "FirstFlipButtonDown"},
            {&page->FirstFlipButtonUp, "FirstFlipButtonUp"},
            {&page->TwoFlipButtonDown, "TwoFlipButtonDown"},
            {&page->TwoFlipButtonUp, "TwoFlipButtonUp"},
            {&page->ChangeLookDirectionButtonUp, "ChangeLookDirectionButtonUp"},
            {&page->ChangeFlipTypeButtonUp, "ChangeFlipTypeButtonUp"},
            {&page->ChangeFirstTrickButtonUp, "ChangeFirstTrickButtonUp"},
            {&page->ChangeTwoTrickButtonUp, "ChangeTwoTrickButtonUp"},
            {&page->NextJumpButtonUp, "NextJumpButtonUp"},
            {&page->PrevJumpButtonUp, "PrevJumpButtonUp"},
            {&page->OnMenuButtonTouchDown, "OnMenuButtonTouchDown"},
            {&page->OnLevelRestartButtonTouchDown, "OnLevelRestartButtonTouchDown"},
            {&page->JumpReplayButtonDown, "JumpReplayButtonDown"},
            {&page->SlowMotionButtonDown, "SlowMotionButtonDown"},
        };
        // The name is copied into the closure, because the loop variable and the table are gone
        // once this function returns, while the subscriptions live on with the page.
        for (const Named& e : events) e.event->Subscribe([this, name = std::string(e.name)] { log.push_back(name); });
    }

    std::string Path(const std::string& child) const { return "GameplayPage/" + child; }
    // Puts the pointer down and runs one step, so the log can be read straight after the call. The
    // pointer stays down until Release is called for the same button.
    void Press(const std::string& child) {
        UITestInput::Press(harness.runtime(), Path(child));
        harness.Step();
    }
    void Release(const std::string& child) {
        UITestInput::Release(harness.runtime(), Path(child));
        harness.Step();
    }
    // Returns the names collected so far and leaves an empty log. Taken after a press and again
    // after the release, the jump button gives {"JumpButtonDown"} and then {"JumpButtonUp"}, not
    // both names the second time.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
    Object* Find(const std::string& child) const { return harness.Find(Path(child)); }
    // The content path of the sprite an image shows ("" for none).
    static std::string SpriteOf(const Image* image) { return image->sprite() ? image->sprite()->path : ""; }

    // Declared before the harness so that it is destroyed after it: members go in reverse order,
    // and the running game must not outlive its store. The root and page pointers below are
    // borrowed from the harness and are never deleted here.
    MemoryPreferenceStore store;
    Harness harness;
    Object* root = nullptr;
    GameplayPage* page = nullptr;
    std::vector<std::string> log;
};

// Before a jump the settings and general buttons show; in flight the trick buttons replace them.
void ShowPreJumpButtons(GameplayPage& p) {
    // Hides the in-flight buttons as well as showing the others, so the result is the same
    // whichever helper ran before. The jump button and the general panel are not touched, so the
    // cases that press them count on the prefab showing them.
    p.SetActiveGameFirstTrickButton(false);
    p.SetActiveGameTwoTrickButton(false);
    p.SetActiveJumpSettingButtonsPanel(true);
    p.SetActiveFreeModeButtonsPanel(true);
}
// Leaves the free mode panel as it was; just the settings give way to the two trick buttons.
void ShowFlightButtons(GameplayPage& p) {
    p.SetActiveJumpSettingButtonsPanel(false);
    p.SetActiveGameFirstTrickButton(true);
    p.SetActiveGameTwoTrickButton(true);
}

}  // namespace

// Compares whole lists, so an extra event or a wrong order fails as surely as a missing one. The
// look direction button, for example, must raise nothing on the press and
// {"ChangeLookDirectionButtonUp"} on the release, while the menu button does its work on the press
// and stays silent afterwards.
TEST_F(GameplayPageTest, EveryButtonOfThePrefabRaisesItsEventsOnItsTouches) {
    struct Case {
        const char* button;
        std::function<void(GameplayPage&)> show;
        // An empty list is a demand too: that half of the touch must raise nothing.
        std::vector<std::string> onPress, onRelease;
    };
    const std::vector<Case> cases = {
        {"Jump/JumpButton", ShowPreJumpButtons, {"JumpButtonDown"}, {"JumpButtonUp"}},
        {"FlightTricks/FirstTrickButton", ShowFlightButtons, {"FirstFlipButtonDown"}, {"FirstFlipButtonUp"}},
        {"FlightTricks/TwoTrickButton", ShowFlightButtons, {"TwoFlipButtonDown"}, {"TwoFlipButtonUp"}},
        {"JumpSettings/LookDirectionButton", ShowPreJumpButtons, {}, {"ChangeLookDirectionButtonUp"}},
        {"JumpSettings/FlipTypeButton", ShowPreJumpButtons, {}, {"ChangeFlipTypeButtonUp"}},
        {"JumpSettings/FirstTrickButton", ShowPreJumpButtons, {}, {"ChangeFirstTrickButtonUp"}},
        {"JumpSettings/TwoTrickButton", ShowPreJumpButtons, {}, {"ChangeTwoTrickButtonUp"}},
        {"Freedom/NextJumpButton", ShowPreJumpButtons, {}, {"NextJumpButtonUp"}},
        {"Freedom/PrevJumpButton", ShowPreJumpButtons, {}, {"PrevJumpButtonUp"}},
        {"Freedom/SlowMotionButton", ShowPreJumpButtons, {"SlowMotionButtonDown"}, {}},
        {"General/MenuButton", ShowPreJumpButtons, {"OnMenuButtonTouchDown"}, {}},
        {"General/RestartButton", ShowPreJumpButtons, {"OnLevelRestartButtonTouchDown"}, {}},
        {"General/ReplayButton", ShowPreJumpButtons, {"JumpReplayButtonDown"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        c.show(*page);
        // One frame passes with the new group visible, so a button shown for the first time can
        // run its creation step before it is touched. The log is emptied after that frame, which
        // keeps anything raised by the switch itself out of the comparison.
        harness.Step();
        TakeLog();
        Press(c.button);
        EXPECT_EQ(TakeLog(), c.onPress);
        // Also ends the touch, so the next case starts with no pointer held.
        Release(c.button);
        EXPECT_EQ(TakeLog(), c.onRelease);
    }
}

// Image i is full when i is at least 3 - count: with 2 hearts, image 0 is lost and images 1 and 2
// are full. Counts outside 0 to 3 must look like the nearest end, so -1 shows as 0 and 4 as 3.
TEST_F(GameplayPageTest, HeartImagesForEveryCount) {
    // 'F' full, 'L' lost, for heart images 0, 1, 2: hearts go from the left.
    const std::vector<std::pair<int, std::string>> cases = {
        {-1, "LLL"}, {0, "LLL"}, {1, "LLF"}, {2, "LFF"}, {3, "FFF"}, {4, "FFF"},
    };
    for (const auto& [count, expected] : cases) {
        // Start from the opposite picture so every image must be written.
        page->UpdateHeartCountInfo(count > 1 ? 0 : 3);
        page->UpdateHeartCountInfo(count);
        std::string shown;
        for (int i = 0; i < 3; ++i) {
            const auto& sprite = page->heartIconImage(i)->sprite();
            // Compares the sprite handles with the page's own two. A '?' in the string marks an
            // image that shows neither, which tells that failure apart from a wrong count.
            shown += sprite == page->heartSprite(0) ? 'F' : sprite == page->heartSprite(1) ? 'L' : '?';
        }
        EXPECT_EQ(shown, expected) << "heart count " << count;
    }
    // The loop would still pass if the prefab had the wrong pictures in these two slots, so the
    // files behind them are checked as well.
    EXPECT_EQ(page->heartSprite(0)->path, "sprites/ui/heart_full.png");
    EXPECT_EQ(page->heartSprite(1)->path, "sprites/ui/heart_lost.png");
}

// The cases run in sequence and share the two buttons, so a position one case leaves alone is the
// one an earlier case wrote. The replay button's place depends on whether restart is shown, not on
// whether replay itself is.
TEST_F(GameplayPageTest, RestartAndReplayButtonsTakeTheirFixedPlaces) {
    RectTransform* restart = page->levelRestartButton();
    RectTransform* replay = page->jumpReplayButton();
    // Move both away first, so each case shows what the operation itself writes.
    restart->SetAnchoredPosition({1, -120});
    replay->SetAnchoredPosition({2, -121});
    struct Case {
        bool restartShown, replayShown;
        float restartX, replayX;
    };
    // In the first row restart is hidden and keeps the 1 set above, while replay takes the first
    // place at 325.117. With restart shown, it takes the first place and replay moves to 497.1167,
    // even in the fourth row, where replay is hidden.
    const Case cases[] = {
        {false, true, 1.0f, 325.117f},
        {true, true, 325.117f, 497.1167f},
        {false, false, 325.117f, 325.117f},
        {true, false, 325.117f, 497.1167f},
        {false, true, 325.117f, 325.117f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "restart " << c.restartShown << ", replay " << c.replayShown);
        page->UpdateGeneralPage(c.restartShown, c.replayShown);
        EXPECT_EQ(restart->gameObject()->activeSelf(), c.restartShown);
        EXPECT_EQ(replay->gameObject()->activeSelf(), c.replayShown);
        EXPECT_EQ(restart->anchoredPosition().x, c.restartX);
        EXPECT_EQ(replay->anchoredPosition().x, c.replayX);
        EXPECT_EQ(restart->anchoredPosition().y, -120.0f);  // y is kept
        EXPECT_EQ(replay->anchoredPosition().y, -121.0f);
    }
    // Neither flag concerns the menu button, so it must still be up after all five cases.
    EXPECT_TRUE(page->menuButton()->activeSelf());
}

// The second trick is mirrored on two buttons, one among the settings and one for the flight. The
// flight button gets its active state while it is hidden and its creation step is still to come,
// and that step must not overwrite the state.
TEST_F(GameplayPageTest, SecondTrickStateSurvivesTheFirstShowingOfTheInFlightButton) {
    TouchListener* settingsTwo = page->twoFlipTouchListener();
    TouchListener* flightTwo = page->twoFlipGameTouchListener();
    // The in-flight button has never been shown: its creation step has not run yet.
    ASSERT_FALSE(flightTwo->gameObject()->activeSelf());

    // The fourth argument is the second trick, and 0 means none: both buttons go inactive and show
    // the no-trick icon.
    page->UpdateJumpSettingsButtons(LookDirection::Back, FlipType::Backflip, 1, 0, false);
    const std::string noTrick = "sprites/ui/icon_no_trick.png";
    EXPECT_FALSE(settingsTwo->GetActiveState());
    EXPECT_EQ(SpriteOf(page->jumpSettingsButtonIconImage(3)), noTrick);
    EXPECT_FALSE(flightTwo->gameObject()->activeSelf());
    EXPECT_FALSE(flightTwo->GetActiveState());
    EXPECT_EQ(SpriteOf(page->gameTrickButtonIconImage(1)), noTrick);

    // Shown for a jump, it stays inactive and ignores the touch.
    ShowFlightButtons(*page);
    // Here the creation step runs for the first time. If it reset the button to active, the next
    // check and the ignored touch would fail.
    harness.Step();
    EXPECT_FALSE(flightTwo->GetActiveState());
    TakeLog();
    Press("FlightTricks/TwoTrickButton");
    Release("FlightTricks/TwoTrickButton");
    EXPECT_EQ(TakeLog(), std::vector<std::string>{});

    // A second trick chosen while the button is up: it is hidden again, active, with the trick's icon.
    page->UpdateJumpSettingsButtons(LookDirection::Back, FlipType::Backflip, 1, 3, false);
    // Trick numbers start at 1 and the list at 0, so trick 3 is entry 2.
    const std::string trick3 = GameDatabase::tricks()[2].data->icon()->path;
    EXPECT_EQ(trick3, "sprites/tricks/trick03.png");
    EXPECT_TRUE(settingsTwo->GetActiveState());
    EXPECT_EQ(SpriteOf(page->jumpSettingsButtonIconImage(3)), trick3);
    EXPECT_FALSE(flightTwo->gameObject()->activeSelf());
    EXPECT_TRUE(flightTwo->GetActiveState());
    EXPECT_EQ(SpriteOf(page->gameTrickButtonIconImage(1)), trick3);

    // The update has hidden the button, so it has to be shown again before it can take a touch.
    // This time the active state set while it was hidden must let both events through.
    page->SetActiveGameTwoTrickButton(true);
    harness.Step();
    Press("FlightTricks/TwoTrickButton");
    Release("FlightTricks/TwoTrickButton");
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"TwoFlipButtonDown", "TwoFlipButtonUp"}));
}

// The settings images are look direction, flip type, first trick and second trick, in slots 0 to
// 3. The first trick must also reach the flight button: trick 8 puts trick08.png in settings slot
// 2 and in flight slot 0. The second trick stays at 2 throughout and is not checked here.
TEST_F(GameplayPageTest, JumpSettingsIconsAndHandstandTurn) {
    struct Case {
        LookDirection look;
        FlipType flip;
        int first;
        bool handstand;
        const char *lookIcon, *flipIcon, *firstIcon;
        float turn;
    };
    const Case cases[] = {
        {LookDirection::Back, FlipType::Backflip, 1, false, "icon_look_back", "icon_backflip", "trick01", 0},
        {LookDirection::Front, FlipType::Frontflip, 8, true, "icon_look_front", "icon_frontflip", "trick08", 180},
        // Upright again after a handstand.
        {LookDirection::Back, FlipType::Frontflip, 4, false, "icon_look_back", "icon_frontflip", "trick04", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstIcon);
        page->UpdateJumpSettingsButtons(c.look, c.flip, c.first, 2, c.handstand);
        EXPECT_EQ(SpriteOf(page->jumpSettingsButtonIconImage(0)), std::string("sprites/ui/") + c.lookIcon + ".png");
        EXPECT_EQ(SpriteOf(page->jumpSettingsButtonIconImage(1)), std::string("sprites/ui/") + c.flipIcon + ".png");
        const std::string first = std::string("sprites/tricks/") + c.firstIcon + ".png";
        EXPECT_EQ(SpriteOf(page->jumpSettingsButtonIconImage(2)), first);
        EXPECT_EQ(SpriteOf(page->gameTrickButtonIconImage(0)), first);
        EXPECT_NEAR(page->lookDirectionButton()->transform()->localEulerAngles().z, c.turn, 1e-3);
    }
}

TEST_F(GameplayPageTest, StatusAndNotificationTexts) {
    page->ShowJumpResultNotification("3 / 10", 857, 2);
    EXPECT_TRUE(page->jumpResultNotificationPanel()->activeSelf());
    EXPECT_EQ(page->jumpResultNotificationProgressText()->text(), "3 / 10");
    EXPECT_EQ(page->jumpResultNotificationScoreText()->text(), "+ 857");
    // Called with the panel still up, so the new result must replace the old text. The score is
    // written without digit grouping: 1234 gives "+ 1234".
    page->ShowJumpResultNotification("1 / 4", 1234, 0);
    EXPECT_EQ(page->jumpResultNotificationScoreText()->text(), "+ 1234");
    page->HideJumpResultNotification();
    EXPECT_FALSE(page->jumpResultNotificationPanel()->activeSelf());

    const Color night{0.1f, 0.14f, 0.35f, 1.0f};
    page->SetJumpResultNotificationPanelColor(night);
    EXPECT_EQ(page->jumpResultNotificationScoreBackground()->color(), night);
    page->SetSlowMotionButtonText("x0.75");
    EXPECT_EQ(page->slowMotionButtonText()->text(), "x0.75");

    // Totals are written as they are: a negative one keeps its sign instead of stopping at 0, and
    // seven digits get no separators.
    for (auto [score, text] : std::vector<std::pair<int, std::string>>{{0, "0"}, {-40, "-40"}, {1234567, "1234567"}}) {
        page->UpdateTotalScoreInfo(score);
        EXPECT_EQ(page->totalLevelScoreText()->text(), text);
    }

    // The coin line shows the balance of the progress store.
    GameDatabase::AddCoins(75);
    // Takes no amount, since the page reads the balance itself. The store was empty at the start
    // of the test, so the 75 just added is the whole of it.
    page->UpdateCoinCollectedInfo();
    EXPECT_EQ(page->levelCoinCollectedText()->text(), "75");

    // Sets up a bar that clearing has to change: one heart, the score 1234567 left by the loop
    // above, and 80 coins in the store while the text still says 75.
    page->UpdateHeartCountInfo(1);
    GameDatabase::AddCoins(5);
    // Clearing puts the score at 0 and fills the hearts, but the coins belong to the player and
    // are redrawn from the balance, 75 + 5 = 80.
    page->ClearStatusBar();
    EXPECT_EQ(page->totalLevelScoreText()->text(), "0");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(page->heartIconImage(i)->sprite(), page->heartSprite(0));
    EXPECT_EQ(page->levelCoinCollectedText()->text(), "80");
}

// A finger is already on the first trick button when the page is told to press it from code. That
// call must make the button inactive and drop the held press, so lifting the finger afterwards
// raises nothing.
TEST_F(GameplayPageTest, PressingTheFirstTrickButtonForTheJumpButtonCancelsAHeldPress) {
    ShowFlightButtons(*page);
    harness.Step();
    EXPECT_TRUE(page->GetFirstTrickButtonActiveState());
    Press("FlightTricks/FirstTrickButton");
    EXPECT_TRUE(page->GetFirstTrickButtonPressState());
    // Taking the log here also empties it, so the later empty check covers just what follows the
    // cancelled press.
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"FirstFlipButtonDown"});

    page->PressFirstTrickButton();
    EXPECT_FALSE(page->GetFirstTrickButtonActiveState());
    EXPECT_FALSE(page->GetFirstTrickButtonPressState());
    Release("FlightTricks/FirstTrickButton");
    EXPECT_EQ(TakeLog(), std::vector<std::string>{});  // no FirstFlipButtonUp

    // Makes the button active again but does not bring the dropped press back.
    page->UnpressFirstTrickButton();
    EXPECT_TRUE(page->GetFirstTrickButtonActiveState());
    EXPECT_FALSE(page->GetFirstTrickButtonPressState());
}

TEST_F(GameplayPageTest, PanelsShowAndHideTogether) {
    // Writes one digit per object, so a failure shows which of them is in the wrong state: "1101"
    // points at the third.
    auto shown = [](const std::vector<Object*>& objects) {
        std::string s;
        for (Object* o : objects) s += o->activeSelf() ? '1' : '0';
        return s;
    };
    const std::vector<Object*> settings = {page->jumpSettingsButton(0), page->jumpSettingsButton(1),
                                           page->jumpSettingsButton(2), page->jumpSettingsButton(3)};
    const std::vector<Object*> freedom = {page->freeModeButton(0), page->freeModeButton(1), page->freeModeButton(2)};
    const std::vector<Object*> general = {page->menuButton(), page->levelRestartButton()->gameObject(),
                                          page->jumpReplayButton()->gameObject()};
    // Hides first and shows afterwards, so each setter has to work in both directions whatever
    // state the prefab starts in.
    for (bool state : {false, true}) {
        const char* all = state ? "1111" : "0000";
        page->SetActiveJumpSettingButtonsPanel(state);
        EXPECT_EQ(shown(settings), all);
        page->SetActiveFreeModeButtonsPanel(state);
        // Takes the first three digits of the four, as this group and the general one have three
        // buttons each.
        EXPECT_EQ(shown(freedom), std::string(all, 3));
        page->SetActiveGeneralPanel(state);
        EXPECT_EQ(shown(general), std::string(all, 3));
        page->SetActiveJumpButton(state);
        page->SetActiveGameFirstTrickButton(state);
        page->SetActiveGameTwoTrickButton(state);
        page->SetActiveLevelResultPanel(state);
        // These four objects have a setter each, called just above, and are gathered here into one
        // comparison.
        EXPECT_EQ(shown({page->jumpButton(), page->firstFlipGameTouchListener()->gameObject(),
                         page->twoFlipGameTouchListener()->gameObject(), page->levelResultPanel()}),
                  all);
    }
}
