// The guided tutorial played through the gameplay and tutorial pages' buttons, with the real
// content, headless.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Harness.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/TempDir.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITestInput.h"
#include "game/character/Character.h"
#include "game/data/GameDatabase.h"
#include "game/data/TutorialLevelData.h"
#include "game/flow/Coordinator.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/LevelBoot.h"
#include "game/level/TutorialPlayer.h"
#include "game/ui/GameplayPage.h"
#include "game/ui/TutorialPage.h"
#include "support/AllocationCounter.h"

using namespace salto;

namespace {

constexpr const char* JUMP_BUTTON = TutorialPlayer::JUMP_BUTTON;
constexpr const char* SKIP_BUTTON = TutorialPlayer::SKIP_BUTTON;
// Frames stepped while the time scale is zero. At the default frame time of 1/60 s this is 1.5 s
// of real time, enough for a timer that was still running to show a change.
constexpr int FROZEN_FRAMES = 90;

// Appends the descendants of t depth-first, each parent before its children. t itself is left out
// and out is not cleared, so callers pass an empty vector.
void CollectBones(Transform* t, std::vector<Transform*>& out) {
    for (Transform* c : t->children()) {
        out.push_back(c);
        CollectBones(c, out);
    }
}

// Fixture that owns one headless game per test. The harness is null until Boot, and level and page
// are null until StartTheTutorial, so the small helpers that read them work only after both calls.
// BootTutorial makes the two calls in order; tests that change the database or the content in
// between make them separately.
class TutorialPlay : public ::testing::Test {
protected:
    // The preference store and the database are static and shared by the tests of one process, so
    // what an earlier test left there is dropped before anything boots.
    void SetUp() override {
        Preferences::Use(nullptr);
        GameDatabase::ResetForTests();
    }
    // The harness goes first, so the game's objects are destroyed before the database they were
    // booted with is reset.
    void TearDown() override {
        harness.reset();
        GameDatabase::ResetForTests();
        Preferences::Use(nullptr);
    }

    // frameTime is in seconds per rendered frame. BootGame reports failure as text, so an empty
    // string means that the game is up.
    void Boot(const std::string& contentDir = SALTO_CONTENT_DIR, double frameTime = 1.0 / 60.0) {
        harness = std::make_unique<Harness>(contentDir, frameTime);
        SetUpEngine(harness->runtime(), {});
        ASSERT_EQ(BootGame(harness->runtime(), harness->assets()), "");
    }
    // Can be called again on the same booted game, as the skill test does in its loop. Each call
    // points level and page at the newly started tutorial, then runs three frames before the test
    // looks at it.
    void StartTheTutorial() {
        LevelBootResult r = StartTutorial(harness->runtime());
        ASSERT_EQ(r.error, "");
        level = r.coordinator;
        page = harness->runtime().FindComponent<TutorialPage>();
        ASSERT_NE(page, nullptr);
        harness->Step(3);
    }
    void BootTutorial() {
        Boot();
        StartTheTutorial();
    }

    int step() const { return level->tutorialJumpProgressStep(); }
    // Returns false if the step is not reached within maxFrames, so callers wrap it in an ASSERT.
    // The limit counts frames, not game time: 600 frames are 10 s at 60 frames a second, and they
    // still run out when time is frozen.
    bool StepUntilTutorialStep(int wanted, int maxFrames = 60 * 10) {
        return harness->StepUntil([&] { return step() == wanted; }, maxFrames);
    }
    // Goes through the UI input, and the button stays held until Release. Some tests also call the
    // page's JumpButtonTouchDown or JumpButtonTouchUp directly, to add a touch event that has no
    // matching press or release here.
    void Press() { UITestInput::Press(harness->runtime(), JUMP_BUTTON); }
    void Release() { UITestInput::Release(harness->runtime(), JUMP_BUTTON); }
    float bar() const { return page->progressBar()->fillAmount(); }
    // Asks for the state in the hierarchy, so a panel that is on itself but sits under a hidden
    // parent counts as not shown.
    bool panelShown() const { return page->progressPanel()->activeInHierarchy(); }
    bool skipShown() const { return page->skipTutorialButton()->activeInHierarchy(); }

    // Plays jumps by the prompts; each must land on the feet inside the flags.
    void PlayAllJumps(int reactionFrames) {
        const int jumps = level->jumpCountInCurrentLevel();
        ASSERT_EQ(jumps, GameDatabase::tutorialLevelData()->levelJumpCount());
        TutorialPlayer player(*harness, *level);
        // PlayJump has to leave the level on the next jump, because the loop never sets the index
        // itself. If a jump does not move on, the index ASSERT of the next round ends the loop.
        for (int j = 0; j < jumps; ++j) {
            ASSERT_EQ(level->currentGameMode(), GameMode::Tutorial);
            ASSERT_EQ(level->currentJumpIndex(), j);
            const TutorialJumpData& data = GameDatabase::tutorialLevelData()->GetTutorialJumpData(j);
            TutorialJumpOutcome o = player.PlayJump(reactionFrames);
            EXPECT_TRUE(o.finished) << "jump " << j + 1 << " never moved on";
            EXPECT_TRUE(o.landed && !o.fell) << "jump " << j + 1 << " fell";
            EXPECT_TRUE(GameLevelCoordinator::IsInsideLandingZone(data.leftLandingPoint().x, data.rightLandingPoint().x,
                                                                  o.result))
                << "jump " << j + 1 << " landed at x " << o.result.landingPoint.x << ", outside the flags";
            // Landing inside the flags is not enough: a plain hop without a flip must fail too.
            EXPECT_GE(o.result.flipCount, 1) << "jump " << j + 1;
        }
    }

    std::unique_ptr<Harness> harness;
    // Borrowed from the running game, not owned; both are stale once the harness is reset.
    GameLevelCoordinator* level = nullptr;
    TutorialPage* page = nullptr;
};

// A player who answers each prompt the frame after it appears, or after a long look at it, at display
// rates down to a slow machine's 20 frames a second (several fixed steps a frame): every jump lands
// inside the flags.
struct FollowCase {
    double frameTime;
    // Counted in rendered frames, so the same number is a longer real wait at a lower display
    // rate.
    int reactionFrames;
};

// Joins the fixture's helpers with GetParam, so each FollowCase gets its own freshly booted game.
class TutorialFollowingThePrompts : public TutorialPlay, public ::testing::WithParamInterface<FollowCase> {};

}  // namespace

TEST_P(TutorialFollowingThePrompts, EveryJumpLandsAndTheEndLeavesForTheMenu) {
    Boot(SALTO_CONTENT_DIR, GetParam().frameTime);
    // Set after the boot and before the start, so the tutorial is played by someone who already
    // has progress in the classic levels and must still end at the menu.
    GameDatabase::SetLevelCompletedCount(3);
    GameDatabase::ChangeLastLevelStandardIndex(1);
    StartTheTutorial();
    PlayAllJumps(GetParam().reactionFrames);
    // After the last jump: on the way to the menu (the scene-flow tests play the whole way), stance reset.
    EXPECT_EQ(harness->runtime().FindComponent<Coordinator>()->loadTarget(), GameLoadTarget::Menu);
    EXPECT_EQ(level->characterSettings().lookDirection, LookDirection::Back);
    EXPECT_EQ(level->characterSettings().flipType, FlipType::Backflip);
    EXPECT_FALSE(level->isHandstand());
}

// The long look is tried at the two ends of the range: 40 frames are about 0.67 s at 60 frames a
// second and 2 s at 20. The rates in between run only with the one-frame reaction.
INSTANTIATE_TEST_SUITE_P(Content, TutorialFollowingThePrompts,
                         ::testing::Values(FollowCase{1.0 / 60.0, 1}, FollowCase{1.0 / 60.0, 40},
                                           FollowCase{1.0 / 30.0, 1}, FollowCase{1.0 / 24.0, 1},
                                           FollowCase{1.0 / 20.0, 1}, FollowCase{1.0 / 20.0, 40}));

// The wait for the first touch is the one wait in which time runs, at the tutorial's scale of
// 1.175. The waits for the jump release, the trick touch and the trick release hold the scale at
// 0.
TEST_F(TutorialPlay, StartsFrozenFreeOnTheFirstJumpWithTheSkipButtonAndAnEmptyBar) {
    BootTutorial();
    EXPECT_EQ(level->currentGameMode(), GameMode::Tutorial);
    EXPECT_EQ(step(), TutorialStep::WaitForFirstTouch);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.175f);
    EXPECT_TRUE(panelShown());
    EXPECT_FLOAT_EQ(bar(), 0.0f);
    EXPECT_TRUE(skipShown());
    auto* gameplay = harness->runtime().FindComponent<GameplayPage>();
    // Only the jump button: no stance buttons, no menu, restart or replay, no status bar, no coin.
    EXPECT_TRUE(gameplay->jumpButton()->activeInHierarchy());
    EXPECT_FALSE(gameplay->jumpSettingsButton(0)->activeInHierarchy());
    EXPECT_FALSE(gameplay->menuButton()->activeInHierarchy());
    EXPECT_FALSE(gameplay->levelResultPanel()->activeInHierarchy());
    EXPECT_FALSE(harness->Find("Game/Coin")->activeSelf());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(harness->Find("Game/Flag" + std::to_string(i))->activeSelf());
}

TEST_F(TutorialPlay, AReleaseDuringTheHoldFreezesTimeAndTheTimerAndATouchCarriesOn) {
    BootTutorial();
    Press();
    // 20 frames are a third of a second, or about 0.39 s of game time at scale 1.175: past the
    // first touch, but short of the end of the hold.
    harness->Step(20);
    ASSERT_EQ(step(), TutorialStep::HoldForJump);
    EXPECT_FALSE(skipShown());
    Release();
    harness->Step(2);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(step(), TutorialStep::HoldForJump);
    // Read after the two frames above, when the freeze is already in force, so the values can be
    // compared for exact equality: nothing may be added to them in the frozen frames.
    const float timer = level->progressTimer();
    const float filled = bar();
    const double gameTime = Time::time();
    const int prepare = level->character()->prepareStep();
    EXPECT_GT(filled, 0.0f);
    EXPECT_LT(filled, 1.0f);
    harness->Step(FROZEN_FRAMES);
    EXPECT_EQ(level->progressTimer(), timer);
    EXPECT_EQ(bar(), filled);
    EXPECT_EQ(Time::time(), gameTime);
    EXPECT_EQ(level->character()->prepareStep(), prepare);
    EXPECT_EQ(level->character()->jumpButtonTouchCount(), 1);  // no take-off on that release

    // The new touch resumes the interrupted hold. Five frames add only about 0.1 s of game time,
    // so the bar may grow a little but not jump, and the touch count stays at 1 because this is
    // not a new jump.
    Press();
    harness->Step(5);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.175f);
    EXPECT_EQ(step(), TutorialStep::HoldForJump);
    EXPECT_GT(level->progressTimer(), timer);
    EXPECT_GT(bar(), filled);
    EXPECT_LT(bar(), filled + 0.2f);  // on from where it stopped, not from the start
    EXPECT_EQ(level->character()->jumpButtonTouchCount(), 1);
    Release();
    harness->Step(1);
}

// FixedUpdate is called by hand so that the counter sees the coordinator's own step and nothing of
// the harness's frame. The ten frames before it bring the tutorial into the hold.
TEST_F(TutorialPlay, TheHoldsTimerCountsWithoutAllocating) {
    BootTutorial();
    Press();
    harness->Step(10);
    ASSERT_EQ(step(), TutorialStep::HoldForJump);
    const float before = level->progressTimer();
    AllocationCounter counter;
    for (int i = 0; i < 5; ++i) level->FixedUpdate();
    EXPECT_EQ(counter.count(), 0u);
    // Together with the step check below, this proves that the measured calls really ran the
    // counting path and did not cross into another step.
    EXPECT_GT(level->progressTimer(), before);
    EXPECT_EQ(step(), TutorialStep::HoldForJump);
    Release();
    harness->Step(1);
}

// Walks one whole jump: HoldForJump, WaitForJumpRelease, Fly, WaitForTrickTouch, HoldTrick,
// WaitForTrickRelease, Landing, then the next jump's WaitForFirstTouch. At each frozen wait it
// first sends the wrong touch event, which must change nothing, and then the right one, which must
// restart time within a single frame.
TEST_F(TutorialPlay, TheWaitsHoldTimeStillAndMoveOnOnlyOnTheirOwnTouch) {
    BootTutorial();
    auto* gameplay = harness->runtime().FindComponent<GameplayPage>();
    Character& character = *level->character();
    Press();
    // Held to the end of the bar: frozen, the bar full, waiting for the release.
    ASSERT_TRUE(StepUntilTutorialStep(TutorialStep::WaitForJumpRelease));
    harness->Step(FROZEN_FRAMES);
    EXPECT_EQ(step(), TutorialStep::WaitForJumpRelease);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(panelShown());
    EXPECT_FLOAT_EQ(bar(), 1.0f);
    EXPECT_EQ(character.jumpButtonTouchCount(), 1);
    // A second finger on the jump button is no release.
    gameplay->JumpButtonTouchDown();
    harness->Step(2);
    EXPECT_EQ(step(), TutorialStep::WaitForJumpRelease);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    Release();
    harness->Step(1);
    EXPECT_EQ(step(), TutorialStep::Fly);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.175f);
    EXPECT_EQ(character.jumpButtonTouchCount(), 2);  // the take-off
    // The panel belongs to the prompts and holds; it is hidden in Fly and again in Landing, where
    // the player has nothing to do.
    EXPECT_FALSE(panelShown());

    // In the air: frozen with an empty bar until the trick touch.
    ASSERT_TRUE(StepUntilTutorialStep(TutorialStep::WaitForTrickTouch));
    harness->Step(FROZEN_FRAMES);
    EXPECT_EQ(step(), TutorialStep::WaitForTrickTouch);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(panelShown());
    EXPECT_FLOAT_EQ(bar(), 0.0f);
    gameplay->JumpButtonTouchUp();  // a release without a touch
    harness->Step(2);
    EXPECT_EQ(step(), TutorialStep::WaitForTrickTouch);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    Press();
    harness->Step(1);
    EXPECT_EQ(step(), TutorialStep::HoldTrick);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.175f);
    // The tutorial's trick, at once or, still taking off, as soon as the character flies.
    EXPECT_TRUE(character.currentTrick() == 1.0f || character.numberTrickAfterJump() == 1);

    // The trick held to the end of the bar: frozen until the release.
    ASSERT_TRUE(StepUntilTutorialStep(TutorialStep::WaitForTrickRelease));
    harness->Step(FROZEN_FRAMES);
    EXPECT_EQ(step(), TutorialStep::WaitForTrickRelease);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(bar(), 1.0f);
    // The finger from the trick touch is still down, so this is an extra touch and must not end
    // the wait, just as at the jump release.
    gameplay->JumpButtonTouchDown();
    harness->Step(2);
    EXPECT_EQ(step(), TutorialStep::WaitForTrickRelease);
    Release();
    harness->Step(1);
    EXPECT_EQ(step(), TutorialStep::Landing);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.175f);
    EXPECT_FALSE(panelShown());
    // The landing's timer ends the jump; the next one starts at its first prompt.
    ASSERT_TRUE(harness->StepUntil([&] { return level->currentJumpIndex() == 1; }, 60 * 10));
    EXPECT_EQ(step(), TutorialStep::WaitForFirstTouch);
}

TEST_F(TutorialPlay, WhileFrozenTheCharacterHoldsItsPose) {
    BootTutorial();
    Character& character = *level->character();
    Transform* pelvis = character.GetMainPelvisTransform();
    // Takes a snapshot, steps the frozen frames and compares. The bones' local rotations are
    // checked as well as the pelvis, because a limb could move while the pelvis stands still.
    auto expectHeld = [&](const char* where) {
        const Vector3 position = pelvis->position();
        const Quaternion rotation = pelvis->rotation();
        // The drawn position is interpolated, so it could drift between frames even when the body
        // itself does not move; it is therefore checked separately.
        const Vector3 drawn = character.mainRigidbody()->interpolatedPosition();
        std::vector<Transform*> bones;
        CollectBones(pelvis, bones);
        std::vector<Quaternion> poses;
        // poses runs parallel to bones: entry i is the rotation of bones[i] before the wait.
        for (Transform* t : bones) poses.push_back(t->localRotation());
        const double gameTime = Time::time();
        harness->Step(FROZEN_FRAMES);
        EXPECT_EQ(Time::time(), gameTime) << where;
        EXPECT_TRUE(math::Equal(pelvis->position(), position)) << where;
        EXPECT_TRUE(pelvis->rotation() == rotation) << where;
        EXPECT_TRUE(math::Equal(character.mainRigidbody()->interpolatedPosition(), drawn)) << where;
        for (std::size_t i = 0; i < bones.size(); ++i)
            EXPECT_TRUE(bones[i]->localRotation() == poses[i]) << where << ", " << bones[i]->gameObject()->name();
    };
    Press();
    ASSERT_TRUE(StepUntilTutorialStep(TutorialStep::WaitForJumpRelease));
    expectHeld("wound up");
    Release();
    ASSERT_TRUE(StepUntilTutorialStep(TutorialStep::WaitForTrickTouch));
    // Makes sure that the second check is made in flight, where a running simulation would carry
    // the body on, and not during the take-off.
    EXPECT_EQ(character.jumpState(), JumpState::Fly);
    expectHeld("in the air");
}

TEST_F(TutorialPlay, TheSkipButtonHidesAtTheFirstTouchAndIsBackAtTheNextJump) {
    BootTutorial();
    EXPECT_TRUE(skipShown());
    TutorialPlayer player(*harness, *level);
    bool hiddenWhileHeld = true;
    player.PlayJump(1, [&] {
        // Two moments are left out because the button may be shown then: the wait before the first
        // touch, and the end of PlayJump, when the level is already on jump 1. The flag gathers
        // the result, so a failure is reported once and not for every call.
        if (step() != TutorialStep::WaitForFirstTouch && level->currentJumpIndex() == 0 && skipShown())
            hiddenWhileHeld = false;
    });
    EXPECT_TRUE(hiddenWhileHeld);
    ASSERT_EQ(level->currentJumpIndex(), 1);
    EXPECT_EQ(step(), TutorialStep::WaitForFirstTouch);
    EXPECT_TRUE(skipShown());
    EXPECT_TRUE(panelShown());
    EXPECT_FLOAT_EQ(bar(), 0.0f);
}

TEST_F(TutorialPlay, SkipResetsTheStanceAndLeavesForTheMenu) {
    Boot();
    // A stance chosen in a classic level before: handstand, frontflip.
    ASSERT_EQ(StartLevel(harness->runtime(), 0, GameMode::Standard).error, "");
    harness->Step(2);
    // Two clicks on the look direction button reach the handstand, which the ASSERT after the
    // tutorial's start confirms. The frames between let one click be handled before the next.
    for (int i = 0; i < 2; ++i) {
        UITestInput::Click(harness->runtime(), "Game/GamePages/GameplayPage/JumpSettings/LookDirectionButton");
        harness->Step(2);
    }
    UITestInput::Click(harness->runtime(), "Game/GamePages/GameplayPage/JumpSettings/FlipTypeButton");
    harness->Step(2);
    StartTheTutorial();
    // The handstand carries over from the classic level while the flip type does not. Without this
    // the later check that skipping clears the handstand would prove nothing.
    ASSERT_TRUE(level->isHandstand());
    EXPECT_EQ(level->characterSettings().flipType, FlipType::Backflip);  // the tutorial's own
    UITestInput::Click(harness->runtime(), SKIP_BUTTON);
    harness->Step(2);
    // On the way to the menu (the whole way is played in the scene-flow tests).
    EXPECT_EQ(harness->runtime().FindComponent<Coordinator>()->loadTarget(), GameLoadTarget::Menu);
    EXPECT_EQ(level->characterSettings().lookDirection, LookDirection::Back);
    EXPECT_EQ(level->characterSettings().flipType, FlipType::Backflip);
    EXPECT_FALSE(level->isHandstand());
    EXPECT_EQ(level->lookDirectionSwapCount(), 0);
}

// The three cases start the tutorial with different skills and expect the same power and speed
// each time. The unequal pair {3, 1} also covers skills that differ from each other.
TEST_F(TutorialPlay, TheJumpSettingsAreTheTutorialsWhateverTheSkills) {
    struct Case {
        int jumpPower;
        int flipSpeed;
    } cases[] = {{0, 0}, {6, 6}, {3, 1}};
    Boot();
    for (const auto& c : cases) {
        GameDatabase::SetJumpPower(c.jumpPower);
        GameDatabase::SetFlipSpeed(c.flipSpeed);
        // Started again in each round, after the skills are stored, so a start that did take them
        // into account would show up in the settings.
        StartTheTutorial();
        EXPECT_EQ(level->characterSettings().flipType, FlipType::Backflip);
        EXPECT_FLOAT_EQ(level->characterSettings().jumpPower, 1.225f) << c.jumpPower;
        EXPECT_FLOAT_EQ(level->characterSettings().flipSpeed, 1.2416667f) << c.flipSpeed;
        EXPECT_EQ(level->firstTrickNumber(), 1);
        EXPECT_EQ(level->currentJumpSettings().jumpType,
                  GameDatabase::tutorialLevelData()->GetTutorialJumpData(0).characterJumpType());
    }
}

TEST_F(TutorialPlay, AJumpThatEndsInAFallStillMovesOnAfterItsTimers) {
    // The shipped content with a first jump barely wound up and its trick held too long to land.
    test::TempDir dir;
    // The whole content is copied, so the edit below touches only the temporary directory and the
    // rest of the game still loads as shipped.
    std::filesystem::copy(SALTO_CONTENT_DIR, dir.path(), std::filesystem::copy_options::recursive);
    const auto file = dir.path() / "data/TutorialLevel.json";
    nlohmann::json tutorial = nlohmann::json::parse(test::ReadFile(file));
    // Only the first jump is altered, and the file is written before Boot is pointed at the copy.
    tutorial["_jumps"][0]["_timerForJump"] = 0.9;
    tutorial["_jumps"][0]["_timerForFlip"] = 0.5;
    test::WriteFile(file, tutorial.dump(1));
    Boot(dir.path().string());
    StartTheTutorial();
    TutorialJumpOutcome o = TutorialPlayer(*harness, *level).PlayJump(1);
    EXPECT_TRUE(o.fell);
    EXPECT_FALSE(o.landed);
    EXPECT_TRUE(o.finished);
    EXPECT_EQ(level->currentGameMode(), GameMode::Tutorial);
    // A fall neither repeats the jump nor ends the tutorial: the index goes from 0 to 1 as it does
    // after a landing.
    EXPECT_EQ(level->currentJumpIndex(), 1);
    EXPECT_EQ(step(), TutorialStep::WaitForFirstTouch);
}
