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
#include "game/data/GameLevelData.h"
#include "game/data/GameDatabase.h"
#include "game/level/BestJumpArchive.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/JumpFile.h"
#include "game/level/JumpRecorder.h"
#include "game/level/JumpReplayViewer.h"
#include "game/level/JumpSolver.h"
#include "game/level/LevelBoot.h"
#include "game/level/PagePlayer.h"
#include "game/world/Flag.h"
#include "game/world/FlagCrackerEffectSystem.h"

using namespace salto;

namespace {

// Follows a jump out to its file through BestJumpArchive and back onto the figure through
// JumpReplayViewer, which plays the frames held by the recorder under a separate JumpFileInfo.
// SetUp points the archive at an empty directory, and each test calls Boot and StartLevel itself.
// The first test plays a solved jump and reads its file into the recorder; the second fills the
// recorder by hand and needs no file. Preferences, the database and the archive directory are
// static state shared by the whole process, so TearDown resets them once the harness is gone.
class KeptJump : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::Use(nullptr);
        GameDatabase::ResetForTests();
        // The process id keeps two test runs at the same time from wiping each other's directory.
        dir = std::filesystem::temp_directory_path() / ("salto_kept_jump_" + std::to_string(::getpid()));
        // A file left by an earlier run under the same process id would break the check that
        // nothing is kept before the pause ends. Removing a directory that does not exist is no
        // error.
        std::filesystem::remove_all(dir);
        BestJumpArchive::SetDirectory(dir.string());
    }
    void TearDown() override {
        // The harness goes first, so that its objects are destroyed while the database,
        // preferences and archive directory they ran with are still in place.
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
    // The result holds one optional input per jump, empty where no input met the condition. Only
    // the first jump's is played here.
    const auto first = JumpSolver::SolveLevel(GameMode::Standard, 0, [](const JumpOutcome& o) { return o.inZone; });
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(first[0].has_value());
    Boot();
    LevelBootResult level = StartLevel(harness->runtime(), 0, GameMode::Standard);
    ASSERT_EQ(level.error, "");
    harness->Step(3);
    PagePlayer(*harness, *level.coordinator->character()).PlayJump(*first[0]);
    // The index moves on at the landing, before the pause has run out, so it already tells a hit
    // from a miss here.
    ASSERT_EQ(level.coordinator->currentJumpIndex(), 1) << "the solved jump missed the zone";
    const std::string path = BestJumpArchive::PathFor(0, 0);
    // Kept only once the recording stops, at the end of the pause after the jump.
    EXPECT_FALSE(std::filesystem::exists(path));
    // The target returns to None once the pause has ended and its action is taken. 600 steps is a
    // limit of ten seconds at 60 frames a second.
    ASSERT_TRUE(harness->StepUntil([&] { return level.coordinator->loadTarget() == GameplayLoadTarget::None; }, 600));

    // Flushing before the read keeps the test from depending on the file being written by the time
    // the pause ends. Like the other calls here, it answers with an error text, empty on success.
    ASSERT_EQ(BestJumpArchive::Flush(), "");
    JumpFileInfo info;
    // No record is passed, so only the info is wanted here; the frames are read further down, into
    // the recorder.
    ASSERT_EQ(JumpFile::Read(path, info, nullptr), "");
    EXPECT_EQ(info.levelIndex, 0);
    EXPECT_EQ(info.jumpIndex, 0);
    EXPECT_EQ(info.mode, GameMode::Standard);
    // Only one jump has been played, so the level's total can be compared with the score kept for
    // that jump.
    EXPECT_EQ(info.score, level.coordinator->score());
    EXPECT_GT(info.frameCount, 60);
    EXPECT_NEAR(info.secondsPerFrame, 1.0f / 60.0f, 1e-4f);

    // The file goes back into the recorder and the replay page plays it: paused, stepped, looped.
    auto* recorder = harness->runtime().FindComponent<JumpRecorder>();
    // Begin is given the info alone, so the frames must be in the recorder before the viewer
    // starts.
    ASSERT_EQ(JumpFile::Read(path, info, recorder->jumpRecord()), "");
    std::string err;
    Object* page = SceneLoader::Instantiate(harness->runtime(), harness->assets(), "prefabs/replay_viewer_page.json",
                                            nullptr, &err);
    ASSERT_NE(page, nullptr) << err;
    auto* viewer = page->GetComponent<JumpReplayViewer>();
    ASSERT_EQ(viewer->Begin(info), "");
    EXPECT_FALSE(harness->runtime().Find("Game/GamePages/GameplayPage")->activeSelf());
    harness->Step(10);
    // Playback starts at frame 0 and moves one frame per step, so ten steps end on frame 10.
    EXPECT_EQ(viewer->currentFrame(), 10);
    const Transform* pelvis = level.coordinator->character()->GetMainPelvisTransform();
    const auto& frames = recorder->jumpRecord()->jumpRecordFrames();
    // The counter alone would not show that the figure moves, so its pelvis is compared with the
    // recorded one.
    EXPECT_LT(glm::distance(pelvis->position(), frames[10].PelvisPosition), 1e-4f);

    UITestInput::Click(harness->runtime(), "ReplayViewerPage/PauseButton");
    harness->Step(5);
    EXPECT_TRUE(viewer->isPaused());
    // Read once the pause has taken hold, so the checks below do not depend on the exact frame at
    // which the click took effect.
    const int paused = viewer->currentFrame();
    UITestInput::Click(harness->runtime(), "ReplayViewerPage/NextFrameButton");
    harness->Step(1);
    EXPECT_EQ(viewer->currentFrame(), paused + 1);
    // Both clicks come before a single step and both must count: paused on frame 10, the viewer is
    // on 11 after the step forward and must end on 9.
    UITestInput::Click(harness->runtime(), "ReplayViewerPage/PreviousFrameButton");
    UITestInput::Click(harness->runtime(), "ReplayViewerPage/PreviousFrameButton");
    harness->Step(1);
    EXPECT_EQ(viewer->currentFrame(), paused - 1);
    EXPECT_LT(glm::distance(pelvis->position(), frames[static_cast<std::size_t>(paused - 1)].PelvisPosition), 1e-4f);

    UITestInput::Click(harness->runtime(), "ReplayViewerPage/PauseButton");
    // Playback goes on from paused - 1, so a whole recording's worth of steps must cross the end.
    // From frame 9 of 200, the last frame is passed after 190 steps and the rest run from the
    // start again.
    harness->Step(info.frameCount);  // past the end: it loops
    EXPECT_FALSE(viewer->isPaused());
    EXPECT_LT(viewer->currentFrame(), info.frameCount);

    UITestInput::Click(harness->runtime(), "ReplayViewerPage/QuitButton");
    harness->Step(1);
    EXPECT_TRUE(harness->runtime().quitRequested());
}

// The replay runs over the level standing on its first jump; the flags must stand where the kept
// jump's own zone was, and fire with its landing, every time round.
TEST_F(KeptJump, TheReplayShowsTheFlagsOfTheKeptJumpsZoneAndFiresThemAtItsLanding) {
    Boot();
    LevelBootResult level = StartLevel(harness->runtime(), 0, GameMode::Standard);
    ASSERT_EQ(level.error, "");
    harness->Step(3);
    const GameLevelData& data = *GameDatabase::gameLevels()[0].data;
    // With a single jump the kept one would be the jump the level stands on, and flags that were
    // never moved would pass.
    ASSERT_GT(data.levelJumpCount(), 1);
    const int keptJump = data.levelJumpCount() - 1;

    // A short recording of the standing figure, landed at frame 20.
    constexpr int FRAMES = 30, LANDING = 20;
    auto* recorder = harness->runtime().FindComponent<JumpRecorder>();
    ASSERT_NE(recorder, nullptr);
    JumpRecord& record = *recorder->jumpRecord();
    // Frames recorded since the level started would push the landing away from index 20.
    record.Clear();
    for (int f = 0; f < FRAMES; ++f) {
        // The frame goes in before its effect: at f = 20 the record then holds 21 frames, and the
        // newest has index 20, where the crackers are expected.
        record.RecordFrame();
        if (f == LANDING) record.RecordLandingEffect(data.GetJumpData(keptJump).leftLandingPoint());
    }

    std::vector<Flag*> flags;
    for (int i = 0; i < 4; ++i) flags.push_back(harness->Get<Flag>("Game/Flag" + std::to_string(i)));
    for (Flag* f : flags) ASSERT_NE(f, nullptr);
    // Counts the flags whose cracker is active in the hierarchy, from 0 to 4; a flag without a
    // cracker adds nothing.
    const auto crackersShown = [&] {
        int shown = 0;
        for (Flag* f : flags) {
            auto* cracker = f->gameObject()->GetComponentInChildren<FlagCrackerEffectSystem>(true);
            shown += cracker && cracker->gameObject()->activeInHierarchy();
        }
        return shown;
    };

    struct Case {
        const char* what;
        int levelIndex;
        int jumpIndex;
        bool zoneShown;
    };
    // The recording is the same in all three cases and only the info differs. The second index is
    // one past the last jump, so it has no zone to show.
    const Case cases[] = {
        {"the kept jump of this level", 0, keptJump, true},
        {"a jump the level no longer has", 0, data.levelJumpCount(), false},
        {"a jump of another level", 1, keptJump, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string err;
        Object* page = SceneLoader::Instantiate(harness->runtime(), harness->assets(), "prefabs/replay_viewer_page.json",
                                                nullptr, &err);
        ASSERT_NE(page, nullptr) << err;
        auto* viewer = page->GetComponent<JumpReplayViewer>();
        JumpFileInfo info;
        info.levelIndex = c.levelIndex;
        info.jumpIndex = c.jumpIndex;
        ASSERT_EQ(viewer->Begin(info), "");
        harness->Step(1);
        for (Flag* f : flags) EXPECT_EQ(f->gameObject()->activeInHierarchy(), c.zoneShown) << f->gameObject()->path();
        if (!c.zoneShown) {
            harness->runtime().Destroy(page);
            // Gives the removal of the page a frame to take effect before the next case creates
            // its own.
            harness->Step(1);
            continue;
        }

        // Two flags at each landing point, either side of it in depth, just below its height.
        const JumpData& jump = data.GetJumpData(keptJump);
        const Vector3 L = jump.leftLandingPoint(), R = jump.rightLandingPoint();
        const float y = L.y - GameLevelCoordinator::FLAG_DROP, dz = jump.flagOffsetZ();
        const Vector3 expected[] = {{L.x, y, L.z + dz}, {L.x, y, L.z - dz}, {R.x, y, R.z + dz}, {R.x, y, R.z - dz}};
        for (const Vector3& e : expected) {
            // Any flag may stand at any of the four points, but exactly one at each. Two flags on
            // one spot give a count of 2 there and 0 elsewhere, and a zero depth offset would fail
            // too, with 2 at each point.
            int at = 0;
            for (Flag* f : flags) at += glm::distance(f->transform()->position(), e) < 1e-4f;
            EXPECT_EQ(at, 1) << "a flag at (" << e.x << ", " << e.y << ", " << e.z << ")";
        }
        EXPECT_NE(data.GetJumpData(0).leftLandingPoint(), L) << "the case does not tell the two jumps' zones apart";

        // The crackers wait for the landing, fire with it and are stopped when the replay starts over.
        EXPECT_EQ(crackersShown(), 0);
        // One step has been taken since Begin, so the landing is about 19 steps away, well within
        // the limit of 30.
        ASSERT_TRUE(harness->StepUntil([&] { return viewer->currentFrame() == LANDING; }, FRAMES));
        EXPECT_EQ(crackersShown(), 4);
        // From frame 20 of 30 the replay is back at frame 0 after about ten steps, which is the
        // start of the second round.
        ASSERT_TRUE(harness->StepUntil([&] { return viewer->currentFrame() == 0; }, FRAMES));
        EXPECT_EQ(crackersShown(), 0);
        harness->runtime().Destroy(page);
        harness->Step(1);
    }
}
