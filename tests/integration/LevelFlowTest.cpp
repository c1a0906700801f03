// A classic level played through the real game scene and its pages, with jump timings found by the
// solver: the replay across a jump restart and a level change, and the post-jump delay's cost.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Harness.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITestInput.h"
#include "game/character/Character.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameLevelData.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/JumpRecorder.h"
#include "game/level/JumpSolver.h"
#include "game/level/LevelBoot.h"
#include "game/level/PagePlayer.h"
#include "game/ui/GameplayPage.h"
#include "game/data/SettingsManager.h"
#include "game/world/LocationLoader.h"
#include "integration/FlowBoot.h"
#include "integration/SolvedLevel0.h"
#include "support/AllocationCounter.h"

namespace salto {
namespace {

constexpr const char* COMPLETED_PAGE = "Game/GamePages/ResultPageCompleted";
constexpr const char* NEXT_LEVEL_BUTTON = "Game/GamePages/ResultPageCompleted/Card/NextLevelButton";

class LevelFlowTest : public ::testing::Test {
protected:
    MemoryPreferenceStore store;
    std::unique_ptr<Harness> harness;
    GameLevelCoordinator* level = nullptr;
    GameplayPage* page = nullptr;
    JumpRecorder* recorder = nullptr;
    std::vector<JumpInput> landings;

    void SetUp() override {
        const Solved& solved = SolvedLevel0();
        ASSERT_EQ(solved.error, "");
        landings = solved.landings;
        Device::SetScreenSize(1920, 1080);
        Preferences::Use(&store);
        GameDatabase::ResetForTests();
        harness = std::make_unique<Harness>();
        SetUpEngine(harness->runtime(), {});
        // Through the scene flow, as the app starts a level: its exits lead through the coordinator.
        level = test::BootIntoLevel(*harness, 0, GameMode::Standard);
        ASSERT_NE(level, nullptr);
        page = harness->runtime().FindComponent<GameplayPage>();
        recorder = harness->runtime().FindComponent<JumpRecorder>();
        ASSERT_NE(page, nullptr);
        ASSERT_NE(recorder, nullptr);
    }
    void TearDown() override {
        harness.reset();
        AdsManager::ResetForTests();
        SocialSystemManager::ResetForTests();
        SettingsManager::ResetForTests();
        LocationLoader::ResetForTests();
        GameDatabase::ResetForTests();
        Preferences::Use(nullptr);
        Device::Reset();
        Time::SetTimeScale(1.0f);
    }

    // Plays the current jump through the page and returns once the character has landed or fallen.
    void Play(const JumpInput& in) {
        harness->Step(3);
        PagePlayer(*harness, *level->character()).PlayJump(in);
    }
    // Steps until the post-jump delay has run out and its action has been taken.
    void WaitForLoadTarget() {
        ASSERT_TRUE(harness->StepUntil([&] { return level->loadTarget() == GameplayLoadTarget::None; }, 60 * 10));
    }
    bool Shown(const std::string& path) const { return harness->Find(path)->activeInHierarchy(); }
    bool ReplayOffered() const { return page->jumpReplayButton()->gameObject()->activeInHierarchy(); }
};

TEST_F(LevelFlowTest, NextLevelAfterACompletedLevelOffersNoReplayOfTheLevelBefore) {
    const int jumps = level->jumpCountInCurrentLevel();
    ASSERT_EQ(static_cast<int>(landings.size()), jumps);
    for (int j = 0; j < jumps; ++j) {
        Play(landings[static_cast<std::size_t>(j)]);
        ASSERT_EQ(level->currentJumpIndex(), j + 1) << "jump " << j + 1 << " did not land in its zone";
        WaitForLoadTarget();
    }
    ASSERT_TRUE(Shown(COMPLETED_PAGE));
    ASSERT_TRUE(recorder->GetShowReadyStatus());  // the last jump of level 1 is held
    auto* audio = harness->runtime().GetSystem<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    bool cheered = false;
    for (const Mixer::VoiceInfo& v : audio->mixer().PlayingVoices()) cheered |= v.clipName == "audio/level_completed.json";
    EXPECT_TRUE(cheered) << "a won level ends on its own clip, with applause";

    UITestInput::Click(harness->runtime(), NEXT_LEVEL_BUTTON);
    ASSERT_TRUE(harness->StepUntil([&] { return level->currentGameLevelIndex() == 1; }, 60 * 5));
    harness->Step(2);

    EXPECT_FALSE(Shown(COMPLETED_PAGE));
    EXPECT_EQ(level->currentGameLevelIndex(), 1);
    EXPECT_EQ(level->currentJumpIndex(), 0);
    EXPECT_EQ(level->score(), 0);
    // A jump of another level replayed at this level's start would be plainly wrong.
    EXPECT_FALSE(recorder->GetShowReadyStatus());
    EXPECT_FALSE(ReplayOffered());
}

TEST_F(LevelFlowTest, ReplayHidesFlagsAndCoinThenRestartsTheJumpWithThemBack) {
    Play(landings[0]);
    WaitForLoadTarget();
    ASSERT_EQ(level->currentJumpIndex(), 1);
    ASSERT_TRUE(ReplayOffered());
    Object* coin = harness->Find("Game/Coin");
    const bool coinShown = coin->activeSelf();
    const Vector3 coinAt = coin->transform().position();
    bool finished = false;
    recorder->OnShowingDidFinish += [&] { finished = true; };

    UITestInput::Click(harness->runtime(), "Game/GamePages/GameplayPage/General/ReplayButton");
    harness->Step(2);
    EXPECT_FALSE(page->gameObject()->activeSelf());
    EXPECT_FALSE(coin->activeSelf());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(harness->Find("Game/Flag" + std::to_string(i))->activeSelf()) << i;

    ASSERT_TRUE(harness->StepUntil([&] { return finished; }, 60 * 15));
    harness->Step(1);
    EXPECT_TRUE(page->gameObject()->activeSelf());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(harness->Find("Game/Flag" + std::to_string(i))->activeSelf()) << i;
    EXPECT_EQ(coin->activeSelf(), coinShown);
    EXPECT_EQ(coin->transform().position(), coinAt);
    EXPECT_EQ(level->currentJumpIndex(), 1);
    EXPECT_EQ(level->mainJumpButtonPressCount(), 0);
}

TEST_F(LevelFlowTest, PostJumpDelayCountsWithoutAllocating) {
    Play(landings[0]);
    ASSERT_EQ(level->loadTarget(), GameplayLoadTarget::RestartCurrentJump);
    // The frames of the delay run the coordinator's update alone; a few of them, well short of 2.5 s.
    AllocationCounter counter;
    for (int i = 0; i < 10; ++i) level->Update();
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(level->loadTarget(), GameplayLoadTarget::RestartCurrentJump);
}

}  // namespace
}  // namespace salto
