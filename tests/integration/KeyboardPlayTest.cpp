// The game played from the keyboard alone, headless: the keys of the gameplay and result pages
// press their buttons through the desktop platform's key routing, exactly as touches would.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Harness.h"
#include "engine/core/Time.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/Preferences.h"
#include "game/character/Character.h"
#include "game/data/GameDatabase.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/JumpSolver.h"
#include "game/level/LevelBoot.h"
#include "game/level/PagePlayer.h"
#include "game/data/SettingsManager.h"
#include "game/flow/Coordinator.h"
#include "game/flow/PrivacyConfirmationManager.h"
#include "game/ui/TouchListener.h"
#include "game/ui/UserInterfaceManager.h"
#include "game/world/LocationLoader.h"
#include "integration/FlowBoot.h"

using namespace salto;

namespace {

// Feeds key and controller events into a DesktopPlatform without a window and reads their effect
// from the pages and the level. Start boots into a level, directly or through the scene flow,
// while FirstStartThroughConsent begins at the start-up scene. One of them has to run before Key,
// Tap or KeyPlayer, because they set the platform and level pointers those helpers use. Both
// pointers are tied to the current harness and are set again when it is replaced. Key steps one
// frame after each event; tests that send controller events do their own stepping.
constexpr const char* PAGE = "Game/GamePages/GameplayPage/";
// These two are whole paths for Shown, whereas PAGE ends in a slash because a button's path is
// appended to it.
constexpr const char* COMPLETED = "Game/GamePages/ResultPageCompleted";
constexpr const char* FAILED = "Game/GamePages/ResultPageFailed";

class KeyboardPlay : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::Use(nullptr);
        GameDatabase::ResetForTests();
    }
    void TearDown() override {
        // The scene's objects go first, while the managers they use are still set up. The resets
        // after it clear static state that would otherwise reach the next test in the same
        // process.
        harness.reset();
        AdsManager::ResetForTests();
        SocialSystemManager::ResetForTests();
        SettingsManager::ResetForTests();
        LocationLoader::ResetForTests();
        GameDatabase::ResetForTests();
        Preferences::Use(nullptr);
    }
    void Start(int levelIndex, GameMode mode, bool throughSceneFlow = false) {
        harness = std::make_unique<Harness>();
        SetUpEngine(harness->runtime(), {});
        // Never opened: only its key routing is used.
        keys = harness->runtime().AddSystem<DesktopPlatform>(&harness->runtime());
        // The direct way is enough for play within one level. Tests that leave the level, for the
        // menu or the next level, need the scene flow, which does the loading.
        if (throughSceneFlow) {
            level = test::BootIntoLevel(*harness, levelIndex, mode);
            ASSERT_NE(level, nullptr);
        } else {
            ASSERT_EQ(BootGame(harness->runtime(), harness->assets()), "");
            LevelBootResult r = StartLevel(harness->runtime(), levelIndex, mode);
            ASSERT_EQ(r.error, "");
            level = r.coordinator;
        }
        harness->Step(3);
    }
    // Press and release are separate calls so that a test can look at the button while the key is
    // held; the step gives the pages a frame to react.
    void Key(const char* key, bool down) {
        keys->HandleKey(key, down);
        harness->Step(1);
    }
    // Press and release fall on different frames, as with a real key.
    void Tap(const char* key) {
        Key(key, true);
        Key(key, false);
    }
    // A missing button is reported as a failure and then counts as not pressed, so a check for
    // false cannot pass unnoticed on a wrong path.
    bool Pressed(const std::string& button) {
        auto* t = harness->Get<TouchListener>(PAGE + button);
        EXPECT_NE(t, nullptr) << button;
        return t && t->GetPressedState();
    }
    // A path that finds nothing counts as not shown and, unlike in Pressed, is no failure in
    // itself.
    bool Shown(const std::string& path) {
        Object* o = harness->Find(path);
        return o && o->activeInHierarchy();
    }
    // Makes the solver's inputs arrive as keys: the jump button becomes space and the other button
    // becomes 1. It calls HandleKey and not Key, since Key's own step would add a frame to each
    // press and shift the solved timing.
    PagePlayer KeyPlayer() {
        return PagePlayer(*harness, *level->character(), [this](PagePlayer::Button b, bool down) {
            keys->HandleKey(b == PagePlayer::Button::Jump ? "space" : "1", down);
        });
    }
    // A first start through the scene flow, up to the consent accepted with Enter; the interface
    // manager, or null when the test has failed.
    UserInterfaceManager* FirstStartThroughConsent() {
        // Chosen before anything boots, so that start-up already finds the test services.
        test::UseTestServices();
        harness = std::make_unique<Harness>();
        SetUpEngine(harness->runtime(), {});
        keys = harness->runtime().AddSystem<DesktopPlatform>(&harness->runtime());
        // The fatal ASSERT macros need a function that returns void, so failures in here are
        // expectations or a null result, which the callers assert on.
        EXPECT_EQ(BootStartUp(harness->runtime(), harness->assets()), "");
        level = harness->runtime().FindComponent<GameLevelCoordinator>();
        auto* ui = harness->runtime().FindComponent<UserInterfaceManager>();
        if (!level || !ui) return nullptr;
        // The panel can be active while the screen is still fading, so Enter waits for both the
        // panel and the end of the fade, for ten seconds at most.
        if (!harness->StepUntil([&] { return Shown("PrivacyAcceptPanel") && !ui->isFading(); }, 60 * 10)) return nullptr;
        Tap("return");
        return ui;
    }
    // Waits until the action after the jump has been taken, then two more frames before the next
    // input. It must follow a jump that has ended, since with no action pending the target is None
    // at once.
    void WaitForNextJump() {
        ASSERT_TRUE(harness->StepUntil([&] { return level->loadTarget() == GameplayLoadTarget::None; }, 60 * 10));
        harness->Step(2);
    }

    std::unique_ptr<Harness> harness;
    DesktopPlatform* keys = nullptr;
    GameLevelCoordinator* level = nullptr;
};

}  // namespace

TEST_F(KeyboardPlay, EachKeyOfTheSetUpHoldsItsButtonUntilLetGo) {
    Start(0, GameMode::Standard);
    struct Case {
        const char* key;
        const char* button;
    };
    const Case cases[] = {
        {"space", "Jump/JumpButton"},
        {"s", "JumpSettings/LookDirectionButton"},
        {"f", "JumpSettings/FlipTypeButton"},
        {"q", "JumpSettings/FirstTrickButton"},
    };
    for (const Case& c : cases) {
        // A hidden button would make the pressed check below fail for the wrong reason, so its
        // presence is settled first.
        ASSERT_TRUE(Shown(std::string(PAGE) + c.button)) << c.button;
        Key(c.key, true);
        EXPECT_TRUE(Pressed(c.button)) << c.key;
        Key(c.key, false);
        EXPECT_FALSE(Pressed(c.button)) << c.key;
        // Letting go of the jump button took off; land before the next key.
        if (std::string(c.key) == "space") {
            // How this short jump ends does not matter, only that it is over and the set-up
            // buttons are back for the next key.
            ASSERT_TRUE(harness->StepUntil([&] { return level->character()->jumpState() == JumpState::Ended; }, 60 * 20));
            WaitForNextJump();
        }
    }
    // Esc is the menu button, which puts the menu over the paused level as it goes down.
    ASSERT_TRUE(Shown(std::string(PAGE) + "General/MenuButton"));
    Key("escape", true);
    EXPECT_TRUE(Shown("Game/Menu"));
    EXPECT_FALSE(Shown(std::string(PAGE) + "General/MenuButton"));
    Key("escape", false);
}

TEST_F(KeyboardPlay, EscOpensTheMenuOverTheLevelAndEscAgainGoesBackToIt) {
    Start(0, GameMode::Standard, true);
    auto* ui = harness->runtime().FindComponent<UserInterfaceManager>();
    ASSERT_NE(ui, nullptr);
    // A page can be active while it still fades in or out. Each Esc waits for both conditions, so
    // that it reaches a page that is ready for keys.
    const auto idle = [&] { return !ui->isFading(); };
    ASSERT_TRUE(harness->StepUntil([&] { return Shown(std::string(PAGE) + "General/MenuButton") && idle(); }, 60 * 5));
    Tap("escape");
    ASSERT_TRUE(harness->StepUntil([&] { return Shown("Game/Menu/NavigationBar/BackButton") && idle(); }, 60 * 5));
    Tap("escape");
    ASSERT_TRUE(harness->StepUntil([&] { return !Shown("Game/Menu") && idle(); }, 60 * 5));
    EXPECT_TRUE(Shown(std::string(PAGE) + "Jump/JumpButton"));
    // Coming back from the menu must resume the level that was paused, not load another one.
    EXPECT_EQ(level->currentGameLevelIndex(), 0);
    EXPECT_EQ(level->currentGameMode(), GameMode::Standard);
}

TEST_F(KeyboardPlay, SpaceWindsUpAndTakesOffAndOneHoldsTheFirstTrickInFlight) {
    Start(0, GameMode::Standard);
    Key("space", true);
    // Half a second of holding must leave the character winding up, since the take-off comes from
    // letting go.
    harness->Step(30);
    EXPECT_EQ(level->character()->jumpState(), JumpState::Prepare);
    EXPECT_TRUE(Shown(std::string(PAGE) + "FlightTricks/FirstTrickButton"));
    Key("space", false);
    // The trick key is tried only once the character is in the air, which must happen within a
    // second of the release.
    ASSERT_TRUE(harness->StepUntil([&] { return level->character()->jumpState() == JumpState::Fly; }, 60));
    Key("1", true);
    EXPECT_TRUE(Pressed("FlightTricks/FirstTrickButton"));
    Key("1", false);
    EXPECT_FALSE(Pressed("FlightTricks/FirstTrickButton"));
}

TEST_F(KeyboardPlay, AWholeLevelLandedWithKeysAndTheResultPageLeftWithEnter) {
    std::vector<JumpInput> inputs;
    // The inputs come in jump order, so inputs[j] belongs to jump j. The size before the push,
    // plus one, is the number of the jump that had no solution.
    for (const auto& found : JumpSolver::SolveLevel(GameMode::Standard, 0, [](const JumpOutcome& o) { return o.inZone; })) {
        ASSERT_TRUE(found.has_value()) << "jump " << inputs.size() + 1;
        inputs.push_back(*found);
    }
    // The next level is loaded by the scene flow.
    Start(0, GameMode::Standard, true);
    ASSERT_EQ(static_cast<int>(inputs.size()), level->jumpCountInCurrentLevel());
    for (std::size_t j = 0; j < inputs.size(); ++j) {
        KeyPlayer().PlayJump(inputs[j]);
        // The index moves on at the landing: after the first jump it is 1, and after the last it
        // equals the jump count, one past the last valid index.
        ASSERT_EQ(level->currentJumpIndex(), static_cast<int>(j) + 1) << "jump " << j + 1 << " missed the zone";
        WaitForNextJump();
    }
    ASSERT_TRUE(Shown(COMPLETED));
    Tap("return");
    // Enter only starts the change of level, so the test waits for the new index before it looks
    // at the pages.
    ASSERT_TRUE(harness->StepUntil([&] { return level->currentGameLevelIndex() == 1; }, 60 * 5));
    harness->Step(2);
    EXPECT_FALSE(Shown(COMPLETED));
    EXPECT_EQ(level->currentGameLevelIndex(), 1);
    EXPECT_EQ(level->currentJumpIndex(), 0);
}

TEST_F(KeyboardPlay, OnTheFailedPageEnterAndBackspaceRetry) {
    // Without the finished condition, an outcome that had not come to an end would also count as
    // not landed.
    auto falls = JumpSolver::SolveLevel(GameMode::Standard, 0, [](const JumpOutcome& o) { return o.finished && !o.landed; });
    ASSERT_FALSE(falls.empty());
    ASSERT_TRUE(falls[0].has_value());
    for (const char* retry : {"return", "backspace"}) {
        // Each key gets a game of its own, with all three lives and the failed page not yet
        // reached.
        Start(0, GameMode::Standard);
        for (int attempt = 0; attempt < 3; ++attempt) {
            KeyPlayer().PlayJump(*falls[0]);
            // A fall restarts the same jump, so one input serves all three attempts. The third
            // fall uses up the last life, and what follows is the failed page, not another jump.
            if (attempt < 2) WaitForNextJump();
        }
        ASSERT_TRUE(harness->StepUntil([&] { return Shown(FAILED); }, 60 * 5));
        Tap(retry);
        harness->Step(2);
        EXPECT_FALSE(Shown(FAILED)) << retry;
        EXPECT_EQ(level->lifeCount(), 3) << retry;
        EXPECT_EQ(level->currentJumpIndex(), 0) << retry;
    }
}

TEST_F(KeyboardPlay, InFreedomModeTheArrowsChooseTheJumpAndDownSlowsTime) {
    Start(0, GameMode::Freedom);
    const int count = level->jumpCountInCurrentLevel();
    // With two jumps the last index would be 1, the same as after the first right arrow, and the
    // wrap would prove less.
    ASSERT_GT(count, 2);
    Tap("right");
    harness->Step(2);
    EXPECT_EQ(level->currentJumpIndex(), 1);
    Tap("left");
    harness->Step(2);
    // The first left went from 1 to 0, so this one steps off the start of the list.
    Tap("left");
    harness->Step(2);
    EXPECT_EQ(level->currentJumpIndex(), count - 1);  // wraps to the last
    Tap("down");
    // The level runs at 1.175 times normal time, and the first press of slow motion takes three
    // quarters of that, 0.88125.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.175f * 0.75f);
}

TEST_F(KeyboardPlay, AControllerPlaysAsTheKeys) {
    Start(0, GameMode::Standard);
    // A holds the jump button; X the first trick in the air.
    keys->HandleControllerButton(SDL_CONTROLLER_BUTTON_A, true);
    harness->Step(30);
    EXPECT_TRUE(Pressed("Jump/JumpButton"));
    EXPECT_EQ(level->character()->jumpState(), JumpState::Prepare);
    keys->HandleControllerButton(SDL_CONTROLLER_BUTTON_A, false);
    ASSERT_TRUE(harness->StepUntil([&] { return level->character()->jumpState() == JumpState::Fly; }, 60));
    keys->HandleControllerButton(SDL_CONTROLLER_BUTTON_X, true);
    harness->Step(1);
    EXPECT_TRUE(Pressed("FlightTricks/FirstTrickButton"));
    keys->HandleControllerButton(SDL_CONTROLLER_BUTTON_X, false);
    harness->Step(1);
    EXPECT_FALSE(Pressed("FlightTricks/FirstTrickButton"));
    // The stance button belongs to the set-up of a jump, so the flight and the pause after it must
    // be over before the shoulder is tried.
    ASSERT_TRUE(harness->StepUntil([&] { return level->character()->jumpState() == JumpState::Ended; }, 60 * 20));
    WaitForNextJump();

    // The shoulder sets the stance; the stick leaning down past half way is the pad's down, and
    // presses nothing here (no freedom-mode buttons), so it holds nothing either.
    keys->HandleControllerButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    harness->Step(1);
    EXPECT_TRUE(Pressed("JumpSettings/LookDirectionButton"));
    keys->HandleControllerButton(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
    harness->Step(1);
    EXPECT_FALSE(Pressed("JumpSettings/LookDirectionButton"));
}

TEST_F(KeyboardPlay, OnAResultPageTheControllersAGoesOn) {
    auto falls = JumpSolver::SolveLevel(GameMode::Standard, 0, [](const JumpOutcome& o) { return o.finished && !o.landed; });
    ASSERT_FALSE(falls.empty());
    ASSERT_TRUE(falls[0].has_value());
    Start(0, GameMode::Standard);
    // Uses up the three lives on the same falling input, with no wait after the last fall because
    // no further jump follows.
    for (int attempt = 0; attempt < 3; ++attempt) {
        KeyPlayer().PlayJump(*falls[0]);
        if (attempt < 2) WaitForNextJump();
    }
    ASSERT_TRUE(harness->StepUntil([&] { return Shown(FAILED); }, 60 * 5));
    // No jump button is shown: A falls through to Enter, the retry.
    keys->HandleControllerButton(SDL_CONTROLLER_BUTTON_A, true);
    // The step keeps the press and the release on separate frames, as Tap does for keys.
    harness->Step(1);
    keys->HandleControllerButton(SDL_CONTROLLER_BUTTON_A, false);
    harness->Step(2);
    EXPECT_FALSE(Shown(FAILED));
    EXPECT_EQ(level->lifeCount(), 3);
}

TEST_F(KeyboardPlay, AFirstStartGoesFromConsentThroughTheTutorialToALevelByKeys) {
    // Enter accepts the consent.
    UserInterfaceManager* ui = FirstStartThroughConsent();
    ASSERT_NE(ui, nullptr);
    const auto idle = [&] { return !ui->isFading(); };
    // The default of 0 means that a 1 can only come from a stored acceptance.
    EXPECT_EQ(Preferences::GetInt(PrivacyConfirmationManager::PRIVACY_POLICY_ACCEPTED_KEY, 0), 1);

    // Esc skips the tutorial to the menu (and is not the gameplay page's menu button underneath).
    ASSERT_TRUE(harness->StepUntil([&] {
        // Waits until the cover is gone and the tutorial is fully in place; the next test covers
        // Esc pressed during the fade.
        return level->currentGameMode() == GameMode::Tutorial && Shown("Game/GamePages/TutorialPage/SkipButton") && idle();
    }, 60 * 15));
    Tap("escape");
    ASSERT_TRUE(harness->StepUntil([&] { return Shown("Game/Menu") && idle(); }, 60 * 5));

    // Enter on the levels page plays the highlighted level, the first.
    Tap("return");
    ASSERT_TRUE(harness->StepUntil([&] {
        // The mode tells the chosen level from the tutorial that was running until now.
        return !Shown("Game/Menu") && idle() && level->currentGameMode() == GameMode::Standard;
    }, 60 * 5));
    EXPECT_EQ(level->currentGameLevelIndex(), 0);
    EXPECT_TRUE(Shown(std::string(PAGE) + "Jump/JumpButton"));
}

TEST_F(KeyboardPlay, EscWhileTheTutorialFadesInSkipsItAndKeysForAPageGoingAwayDoNothing) {
    UserInterfaceManager* ui = FirstStartThroughConsent();
    ASSERT_NE(ui, nullptr);
    auto* coordinator = harness->runtime().FindComponent<Coordinator>();
    ASSERT_NE(coordinator, nullptr);

    // Half way through the fade-in, so that the cover back takes a while.
    ASSERT_TRUE(harness->StepUntil([&] {
        return level->currentGameMode() == GameMode::Tutorial && Shown("Game/GamePages/TutorialPage/SkipButton") &&
               ui->isFading() && ui->obstructionAlpha() < 0.6f;
    }, 60 * 15));
    Tap("escape");
    // The target is set at once, while the screen is still fading, so it is checked without
    // waiting for the menu.
    EXPECT_EQ(coordinator->loadTarget(), GameLoadTarget::Menu) << "Esc during the fade-in did not skip the tutorial";

    // The tutorial page fades out under the cover; its jump button no longer takes the space key.
    ASSERT_TRUE(ui->isFading());
    // Together with the fade check this makes the next one meaningful: the button is still on
    // screen, so only the page's going away can keep the key from it.
    ASSERT_TRUE(Shown(std::string(PAGE) + "Jump/JumpButton"));
    Key("space", true);
    EXPECT_FALSE(Pressed("Jump/JumpButton"));
    // A second witness besides the button's state: the tutorial itself must not have taken the key
    // as its first touch.
    EXPECT_EQ(level->tutorialJumpProgressStep(), TutorialStep::WaitForFirstTouch);
    Key("space", false);
    ASSERT_TRUE(harness->StepUntil([&] { return Shown("Game/Menu") && !ui->isFading(); }, 60 * 5));
}
