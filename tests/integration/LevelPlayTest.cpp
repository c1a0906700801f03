// A classic level played through the gameplay page's buttons, with the real content, headless.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Harness.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestInput.h"
#include "game/character/Character.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameLevelData.h"
#include "game/data/LocationData.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/JumpSolver.h"
#include "game/level/LevelBoot.h"
#include "game/level/PagePlayer.h"
#include "game/world/Coin.h"
#include "game/world/Flag.h"

using namespace salto;

namespace {

// Solves every jump of level 1 for inputs whose outcome `accept` takes. Fatal when the solver
// found no level (its content did not load), so the test stops there instead of playing an input
// that is not there; a jump without such inputs is only a failure, and plays the default input.
void SolveLevel0(const std::function<bool(const JumpOutcome&)>& accept, std::vector<JumpInput>& inputs) {
    // Position in the list is the jump index, so nothing may be left from an earlier use.
    inputs.clear();
    for (const auto& found : JumpSolver::SolveLevel(GameMode::Standard, 0, accept)) {
        EXPECT_TRUE(found.has_value()) << "jump " << inputs.size() + 1;
        // A placeholder keeps later inputs at their own index: if jump 1 has no solution, jump 2's
        // input must still be at inputs[2].
        inputs.push_back(found.value_or(JumpInput{}));
    }
    ASSERT_FALSE(inputs.empty()) << "the solver could not load level 1";
}

// Plays the level with index 0, which the pages call LEVEL 1. A test first collects its inputs
// with SolveLevel0, then calls StartLevel0, and after that PlayJump and WaitForNextJump take
// turns, one pair per jump. The level pointer is null until StartLevel0 has succeeded, and it
// lives no longer than the harness.
class LevelPlay : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::Use(nullptr);
        GameDatabase::ResetForTests();
    }
    void TearDown() override {
        // Destroys the game before the static state it works with is reset.
        harness.reset();
        GameDatabase::ResetForTests();
        Preferences::Use(nullptr);
    }
    // Boots the game and starts level 1. A failure here is fatal, and the tests call it through
    // ASSERT_NO_FATAL_FAILURE: a content that does not load must stop the test with its reason,
    // not leave it to play on without a level.
    void StartLevel0(GameMode mode = GameMode::Standard) {
        harness = std::make_unique<Harness>();
        SetUpEngine(harness->runtime(), {});
        ASSERT_EQ(BootGame(harness->runtime(), harness->assets()), "") << "the game did not boot";
        LevelBootResult r = StartLevel(harness->runtime(), 0, mode);
        ASSERT_EQ(r.error, "") << "level 1 did not start";
        ASSERT_NE(r.coordinator, nullptr) << "level 1 started without a level coordinator";
        // Set only after the checks above, so a failed start leaves the pointer null.
        level = r.coordinator;
        harness->Step(3);
    }
    Runtime& rt() { return harness->runtime(); }
    // Looks the character up anew on each call and needs a started level, since the pointer is not
    // checked.
    Character& character() { return *level->character(); }

    void PlayJump(const JumpInput& in) {
        // The solved timing assumes an untouched jump, so no press of the jump button may have
        // been counted since the last restart.
        ASSERT_EQ(level->mainJumpButtonPressCount(), 0);
        PagePlayer(*harness, character()).PlayJump(in);
    }
    // Waits out the post-jump delay.
    void WaitForNextJump() {
        // None means the delay has run out and its action, such as restarting the jump, has been
        // taken. The two frames after it come before the next input.
        ASSERT_TRUE(harness->StepUntil([&] { return level->loadTarget() == GameplayLoadTarget::None; }, 60 * 10));
        harness->Step(2);
    }
    // A missing text gives back a marker with its path, so the comparison fails with a readable
    // message instead of a crash.
    std::string TextAt(const std::string& path) {
        auto* t = harness->Get<Text>(path);
        return t ? t->text() : "<missing " + path + ">";
    }

    std::unique_ptr<Harness> harness;
    GameLevelCoordinator* level = nullptr;
};

}  // namespace

TEST_F(LevelPlay, ClassicLevelPlayedToTheCompletedPage) {
    std::vector<JumpInput> inputs;
    ASSERT_NO_FATAL_FAILURE(SolveLevel0([](const JumpOutcome& o) { return o.inZone; }, inputs));
    ASSERT_NO_FATAL_FAILURE(StartLevel0());
    // Taken before the first jump, because coins can be picked up in flight as well as earned at
    // the end.
    const int coinsBefore = GameDatabase::coinCount();
    const int jumps = level->jumpCountInCurrentLevel();
    ASSERT_EQ(static_cast<int>(inputs.size()), jumps);
    for (int j = 0; j < jumps; ++j) {
        EXPECT_EQ(level->currentJumpIndex(), j);
        ASSERT_NO_FATAL_FAILURE(PlayJump(inputs[static_cast<std::size_t>(j)]));
        // Lives are checked before the index so that the message tells a fall from a landing
        // outside the zone: a fall costs a life, a miss does not.
        ASSERT_EQ(level->lifeCount(), 3) << "jump " << j + 1 << " fell";
        ASSERT_EQ(level->currentJumpIndex(), j + 1) << "jump " << j + 1 << " missed the zone";
        // The notification counts landed jumps from 1: after jump index 0 of a level with five, it
        // reads 1 / 5. It is read before the wait, while the result of this jump is still current.
        EXPECT_EQ(TextAt("Game/GamePages/GameplayPage/JumpResultNotification/ProgressText"),
                  std::to_string(j + 1) + " / " + std::to_string(jumps));
        ASSERT_NO_FATAL_FAILURE(WaitForNextJump());
    }
    Object* completed = rt().Find("Game/GamePages/ResultPageCompleted");
    ASSERT_TRUE(completed && completed->activeSelf());
    EXPECT_FALSE(rt().Find("Game/GamePages/GameplayPage")->activeSelf());
    const int score = level->score();
    EXPECT_GT(score, 0);
    // The reward is worked out from the final score with the game's own function, so the test
    // holds no copy of the formula.
    const int reward = GameLevelCoordinator::CoinCountFromScore(score);
    EXPECT_GE(GameDatabase::coinCount(), coinsBefore + reward);  // plus any coins picked up
    // SetUp reset the database, so the score just made is expected to stand as the best.
    EXPECT_EQ(GameDatabase::gameLevels()[0].bestScore, score);
    EXPECT_GE(GameDatabase::LevelCompletedCount(), 2);
    EXPECT_EQ(TextAt("Game/GamePages/ResultPageCompleted/Card/Banner/LevelName"), "LEVEL 1");
    EXPECT_EQ(TextAt("Game/GamePages/ResultPageCompleted/Card/ScoreValue"), std::to_string(score));
    EXPECT_EQ(TextAt("Game/GamePages/ResultPageCompleted/Card/CoinBonus/CoinBonusText"), "+ " + std::to_string(reward));
    EXPECT_EQ(TextAt("Game/GamePages/ResultPageCompleted/Card/Lives/LifeCountText"), "3");
    // Not the last level: the next-level button is there, the row spread at -240, 0, 240.
    EXPECT_TRUE(rt().Find("Game/GamePages/ResultPageCompleted/Card/NextLevelButton")->activeSelf());

    // Retry starts over at jump 0 with three hearts and score 0.
    UITestInput::Click(rt(), "Game/GamePages/ResultPageCompleted/Card/RetryButton");
    // Gives the retry two frames to take effect before the state is read.
    harness->Step(2);
    EXPECT_FALSE(completed->activeSelf());
    EXPECT_EQ(level->currentJumpIndex(), 0);
    EXPECT_EQ(level->score(), 0);
    EXPECT_EQ(level->lifeCount(), 3);
}

TEST_F(LevelPlay, ThreeFallsEndInTheFailedPage) {
    std::vector<JumpInput> falls;
    ASSERT_NO_FATAL_FAILURE(SolveLevel0([](const JumpOutcome& o) { return o.finished && !o.landed; }, falls));
    ASSERT_NO_FATAL_FAILURE(StartLevel0());
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_NO_FATAL_FAILURE(PlayJump(falls[0]));
        // Each fall costs one life: 2, 1 and then 0 are left after attempts 0, 1 and 2.
        EXPECT_EQ(level->lifeCount(), 2 - attempt);
        EXPECT_EQ(level->currentJumpIndex(), 0);
        // The first two falls lead back to the same jump. After the third no life is left and the
        // pending action is the failed page, so there is no next jump to wait for.
        if (attempt < 2) {
            EXPECT_EQ(level->loadTarget(), GameplayLoadTarget::RestartCurrentJump);
            ASSERT_NO_FATAL_FAILURE(WaitForNextJump());
        }
    }
    EXPECT_EQ(level->loadTarget(), GameplayLoadTarget::LevelFailed);
    harness->Advance(2.0);  // not yet: 2.5 game seconds
    EXPECT_FALSE(rt().Find("Game/GamePages/ResultPageFailed")->activeSelf());
    // The two advances put the checks on either side of the delay: 2.0 falls short of 2.5, and 2.6
    // in total is past it.
    harness->Advance(0.6);
    EXPECT_TRUE(rt().Find("Game/GamePages/ResultPageFailed")->activeSelf());
    EXPECT_EQ(TextAt("Game/GamePages/ResultPageFailed/Card/Lives/LifeCountText"), "0");
    EXPECT_EQ(TextAt("Game/GamePages/ResultPageFailed/Card/Banner/LevelName"), "LEVEL 1");
}

TEST_F(LevelPlay, LandingOutsideTheZoneRepeatsTheJumpWithHeartsAndCoinKept) {
    std::vector<JumpInput> misses;
    ASSERT_NO_FATAL_FAILURE(SolveLevel0([](const JumpOutcome& o) { return o.landed && !o.inZone; }, misses));
    ASSERT_NO_FATAL_FAILURE(StartLevel0());
    Object* coin = rt().Find("Game/Coin");
    // The coin's state is noted before the jump, because the restart must bring back exactly this
    // visibility and place.
    bool coinShown = coin->activeSelf();
    Vector3 coinAt = coin->transform().position();
    ASSERT_NO_FATAL_FAILURE(PlayJump(misses[0]));
    EXPECT_EQ(level->loadTarget(), GameplayLoadTarget::RestartCurrentJump);
    ASSERT_NO_FATAL_FAILURE(WaitForNextJump());
    EXPECT_EQ(level->currentJumpIndex(), 0);
    EXPECT_EQ(level->lifeCount(), 3);
    EXPECT_EQ(level->score(), 0);
    // If the miss itself collected the coin, it is rightly gone and the comparison below would say
    // nothing about the restart.
    if (coinShown && !coin->activeSelf()) GTEST_SKIP() << "the miss flew through the coin";
    EXPECT_EQ(coin->activeSelf(), coinShown);
    EXPECT_TRUE(math::Equal(coin->transform().position(), coinAt));
}

TEST_F(LevelPlay, StanceCycleAndJumpTypeMapping) {
    ASSERT_NO_FATAL_FAILURE(StartLevel0());
    const char* look = "Game/GamePages/GameplayPage/JumpSettings/LookDirectionButton";
    struct Step {
        LookDirection look;
        // Four clicks pass through all four pairs of direction and handstand. The direction turns
        // from each entry to the next, while the handstand comes on at the second click and goes
        // off at the fourth.
        bool handstand;
    } expected[] = {{LookDirection::Front, false}, {LookDirection::Back, true}, {LookDirection::Front, true},
                    {LookDirection::Back, false}};
    for (const auto& e : expected) {
        UITestInput::Click(rt(), look);
        harness->Step(2);
        // These two are the player's choice; the jump type below is what the choice becomes for
        // the current jump.
        EXPECT_EQ(level->characterSettings().lookDirection, e.look);
        EXPECT_EQ(level->isHandstand(), e.handstand);
        // The first jump of level 1 is a standing jump: the handstand start reaches the character.
        EXPECT_EQ(level->currentJumpSettings().jumpType,
                  e.handstand ? CharacterJumpType::FromHands : CharacterJumpType::Standard);
    }
}

TEST_F(LevelPlay, RestartButtonIsHiddenOnTheFirstJumpAndTimeScaleIsPlaySpeed) {
    ASSERT_NO_FATAL_FAILURE(StartLevel0());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.175f);
    EXPECT_FALSE(rt().Find("Game/GamePages/GameplayPage/General/RestartButton")->activeSelf());
    EXPECT_EQ(level->lifeCount(), 3);
    // In standard mode the landing zone is marked by four flags; the freedom test below expects
    // them hidden.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(rt().Find("Game/Flag" + std::to_string(i))->activeSelf());
}

TEST_F(LevelPlay, FreedomModeSlowMotionCycles) {
    ASSERT_NO_FATAL_FAILURE(StartLevel0(GameMode::Freedom));
    const char* slow = "Game/GamePages/GameplayPage/Freedom/SlowMotionButton";
    struct Case {
        float scale;
    } cases[] = {{1.175f * 0.75f}, {1.175f * 0.5f}, {1.175f}};
    for (const auto& c : cases) {
        // Press and release are split by a frame here, so the new speed is checked only after a
        // complete press.
        UITestInput::Press(rt(), slow);
        harness->Step(1);
        UITestInput::Release(rt(), slow);
        harness->Step(1);
        EXPECT_FLOAT_EQ(Time::timeScale(), c.scale);
    }
    // Next on the last jump wraps to the first.
    const char* next = "Game/GamePages/GameplayPage/Freedom/NextJumpButton";
    // As many clicks as there are jumps lead from index 0 back to 0: with five jumps, 1, 2, 3, 4,
    // 0.
    for (int i = 0; i < level->jumpCountInCurrentLevel(); ++i) {
        UITestInput::Click(rt(), next);
        harness->Step(2);
    }
    EXPECT_EQ(level->currentJumpIndex(), 0);
    EXPECT_FALSE(rt().Find("Game/Flag0")->activeSelf());
}
