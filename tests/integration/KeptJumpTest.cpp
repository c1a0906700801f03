// A landed classic jump played through the gameplay page is kept as a file, and the file plays back
// through the replay page's buttons.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Harness.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/UITestInput.h"
#include "game/character/Character.h"
#include "game/data/GameDatabase.h"
#include "game/level/BestJumpArchive.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/JumpFile.h"
#include "game/level/JumpRecorder.h"
#include "game/level/JumpReplayViewer.h"
#include "game/level/JumpSolver.h"
#include "game/level/LevelBoot.h"
#include "game/level/PagePlayer.h"

using namespace salto;

namespace {

class KeptJump : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::Use(nullptr);
        GameDatabase::ResetForTests();
        dir = std::filesystem::temp_directory_path() / ("salto_kept_jump_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        BestJumpArchive::SetDirectory(dir.string());
    }
    void TearDown() override {
        harness.reset();
        GameDatabase::ResetForTests();
        Preferences::Use(nullptr);
        BestJumpArchive::ResetForTests();
        std::filesystem::remove_all(dir);
    }
    void Boot() {
        harness = std::make_unique<Harness>();
        SetUpEngine(harness->runtime(), {});
        ASSERT_EQ(BootGame(harness->runtime(), harness->assets()), "");
    }

    std::filesystem::path dir;
    std::unique_ptr<Harness> harness;
};

}  // namespace

TEST_F(KeptJump, ALandedJumpIsKeptAndPlaysBackFromItsFile) {
    const auto first = JumpSolver::SolveLevel(GameMode::Standard, 0, [](const JumpOutcome& o) { return o.inZone; });
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(first[0].has_value());
    Boot();
    LevelBootResult level = StartLevel(harness->runtime(), 0, GameMode::Standard);
    ASSERT_EQ(level.error, "");
    harness->Step(3);
    PagePlayer(*harness, *level.coordinator->character()).PlayJump(*first[0]);
    ASSERT_EQ(level.coordinator->currentJumpIndex(), 1) << "the solved jump missed the zone";
    const std::string path = BestJumpArchive::PathFor(0, 0);
    // Kept only once the recording stops, at the end of the pause after the jump.
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_TRUE(harness->StepUntil([&] { return level.coordinator->loadTarget() == GameplayLoadTarget::None; }, 600));

    ASSERT_EQ(BestJumpArchive::Flush(), "");
    JumpFileInfo info;
    ASSERT_EQ(JumpFile::Read(path, info, nullptr), "");
    EXPECT_EQ(info.levelIndex, 0);
    EXPECT_EQ(info.jumpIndex, 0);
    EXPECT_EQ(info.mode, GameMode::Standard);
    EXPECT_EQ(info.score, level.coordinator->score());
    EXPECT_GT(info.frameCount, 60);
    EXPECT_NEAR(info.secondsPerFrame, 1.0f / 60.0f, 1e-4f);

    // The file goes back into the recorder and the replay page plays it: paused, stepped, looped.
    auto* recorder = harness->runtime().FindComponent<JumpRecorder>();
    ASSERT_EQ(JumpFile::Read(path, info, recorder->jumpRecord()), "");
    std::string err;
    Object* page = SceneLoader::Instantiate(harness->runtime(), harness->assets(), "prefabs/replay_viewer_page.json",
                                            nullptr, &err);
    ASSERT_NE(page, nullptr) << err;
    auto* viewer = page->GetComponent<JumpReplayViewer>();
    ASSERT_EQ(viewer->Begin(info), "");
    EXPECT_FALSE(harness->runtime().Find("Game/GamePages/GameplayPage")->activeSelf());
    harness->Step(10);
    EXPECT_EQ(viewer->currentFrame(), 10);
    const Transform* pelvis = level.coordinator->character()->GetMainPelvisTransform();
    const auto& frames = recorder->jumpRecord()->jumpRecordFrames();
    EXPECT_LT(glm::distance(pelvis->position(), frames[10].PelvisPosition), 1e-4f);

    UITestInput::Click(harness->runtime(), "ReplayViewerPage/PauseButton");
    harness->Step(5);
    EXPECT_TRUE(viewer->isPaused());
    const int paused = viewer->currentFrame();
    UITestInput::Click(harness->runtime(), "ReplayViewerPage/NextFrameButton");
    harness->Step(1);
    EXPECT_EQ(viewer->currentFrame(), paused + 1);
    UITestInput::Click(harness->runtime(), "ReplayViewerPage/PreviousFrameButton");
    UITestInput::Click(harness->runtime(), "ReplayViewerPage/PreviousFrameButton");
    harness->Step(1);
    EXPECT_EQ(viewer->currentFrame(), paused - 1);
    EXPECT_LT(glm::distance(pelvis->position(), frames[static_cast<std::size_t>(paused - 1)].PelvisPosition), 1e-4f);

    UITestInput::Click(harness->runtime(), "ReplayViewerPage/PauseButton");
    harness->Step(info.frameCount);  // past the end: it loops
    EXPECT_FALSE(viewer->isPaused());
    EXPECT_LT(viewer->currentFrame(), info.frameCount);

    UITestInput::Click(harness->runtime(), "ReplayViewerPage/QuitButton");
    harness->Step(1);
    EXPECT_TRUE(harness->runtime().quitRequested());
}
