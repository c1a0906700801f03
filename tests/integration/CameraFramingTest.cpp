// The level camera shows the whole character on every start of every level, from the first frame
// through the wind-up, on the widest and the narrowest screen shape the game lays out for; and while
// it glides to a start from where the jump before came down.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Harness.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/UITestInput.h"
#include "game/character/Character.h"
#include "game/data/GameDatabase.h"
#include "game/data/SettingsManager.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/JumpSolver.h"
#include "game/level/LevelBoot.h"
#include "game/level/PagePlayer.h"

using namespace salto;

namespace {

struct ScreenShape {
    const char* name;
    float aspect;
};
constexpr ScreenShape SCREEN_SHAPES[] = {{"16:9", 16.0f / 9.0f}, {"4:3", SettingsManager::NARROWEST_SCREEN_ASPECT}};

// The outermost points of the figure: the head's sphere, the hands and the heels and toes.
struct BodyPoint {
    const char* what;
    const char* bone;
    Vector3 local;
    float radius;  // the head is a sphere round its point
};
const BodyPoint BODY_POINTS[] = {
    {"the head", "Model/Pelvis/Spine/Chest/Neck/Head", {0, -0.18f, 0}, 0.2f},
    {"the left hand", "Model/Pelvis/Spine/Chest/UpperArm.L/LowerArm.L/Hand.L", {0, 0.2f, 0}, 0},
    {"the right hand", "Model/Pelvis/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R", {0, 0.2f, 0}, 0},
    {"the left heel", "Model/Pelvis/Thigh.L/Shin.L/Foot.L", {0.13f, 0.01f, 0}, 0},
    {"the left toes", "Model/Pelvis/Thigh.L/Shin.L/Foot.L", {-0.45f, 0.01f, 0}, 0},
    {"the right heel", "Model/Pelvis/Thigh.R/Shin.R/Foot.R", {0.13f, 0.01f, 0}, 0},
    {"the right toes", "Model/Pelvis/Thigh.R/Shin.R/Foot.R", {-0.45f, 0.01f, 0}, 0},
};

// How far inside the screen the figure's outermost point is, in units of the half screen (0: on the
// edge, negative: cut), and which edge is nearest.
struct Framing {
    float inset = 1.0f;
    std::string where;
};

Framing Frame(const Camera& camera, float aspect, Object& character) {
    const Matrix4 viewProjection = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
    Framing f;
    auto look = [&](const Vector3& world, const char* what) {
        const Vector4 clip = viewProjection * Vector4(world, 1.0f);
        const float x = clip.x / clip.w, y = clip.y / clip.w;
        const struct {
            float inset;
            const char* edge;
        } edges[] = {{1 - y, "top"}, {1 + y, "bottom"}, {1 - x, "right"}, {1 + x, "left"}};
        for (const auto& e : edges) {
            if (clip.w > 0 && e.inset >= f.inset) continue;
            f.inset = clip.w > 0 ? e.inset : -1.0f;
            f.where = std::string(what) + (clip.w > 0 ? std::string(" at the ") + e.edge : " behind the camera");
        }
    };
    for (const BodyPoint& p : BODY_POINTS) {
        const Transform* bone = character.transform().Find(p.bone);
        if (!bone) {
            ADD_FAILURE() << "no bone " << p.bone;
            continue;
        }
        const Vector3 at = bone->TransformPoint(p.local);
        for (const Vector3 side : {Vector3(0, 1, 0), Vector3(0, -1, 0), Vector3(1, 0, 0), Vector3(-1, 0, 0)})
            look(at + side * p.radius, p.what);
    }
    return f;
}

// The look button's four stances: back, front, and both on the hands.
constexpr int STANCES = 4;
constexpr const char* LOOK_BUTTON = "Game/GamePages/GameplayPage/JumpSettings/LookDirectionButton";
constexpr int WIND_UP_FRAMES = 60 * 4;
// How far inside the screen's edge the figure stays, in half screens: clear of the edge, not touching it.
constexpr float MARGIN = 0.05f;
// A short press: the figure takes off weakly and comes down early.
constexpr int EARLY_RELEASE_FRAMES = 20;
// The glide is all but over after two seconds.
constexpr int GLIDE_FRAMES = 60 * 2;
// The classic levels the game is planned for.
constexpr int CLASSIC_LEVEL_SLOTS = 20;

class CameraFraming : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::Use(nullptr);
        GameDatabase::ResetForTests();
        harness = std::make_unique<Harness>();
        SetUpEngine(harness->runtime(), {});
        ASSERT_EQ(BootGame(harness->runtime(), harness->assets()), "");
    }
    void TearDown() override {
        harness.reset();
        GameDatabase::ResetForTests();
        Preferences::Use(nullptr);
    }

    // Every start of every level of a mode, in each of the four stances the look button cycles
    // through, at its first frame and through the wind-up with the jump button held, until the take-off.
    void CheckEveryStart(GameMode mode, int levelCount, const char* kind) {
        for (int level = 0; level < levelCount; ++level) {
            LevelBootResult r = StartLevel(harness->runtime(), level, mode);
            ASSERT_EQ(r.error, "") << kind << " " << level + 1;
            GameLevelCoordinator& coordinator = *r.coordinator;
            Camera* camera = Camera::main();
            ASSERT_NE(camera, nullptr);
            for (int jump = 0; jump < coordinator.jumpCountInCurrentLevel(); ++jump) {
                for (int stance = 0; stance < STANCES; ++stance) {
                    coordinator.StartJumpAt(jump);
                    if (stance > 0) UITestInput::Click(harness->runtime(), LOOK_BUTTON);
                    harness->Step(1);
                    const std::string start = std::string(kind) + " level " + std::to_string(level + 1) + " jump " +
                                              std::to_string(jump + 1) + (coordinator.currentJumpSettings().jumpType == CharacterJumpType::FromHands ? " on the hands" : "") +
                                              (coordinator.characterSettings().lookDirection == LookDirection::Front ? ", facing front" : "");
                    CheckWindUp(coordinator, *camera, start);
                }
            }
        }
    }

    void CheckWindUp(GameLevelCoordinator& coordinator, const Camera& camera, const std::string& start) {
        Character& character = *coordinator.character();
        Object& figure = *character.gameObject();
        UITestInput::Press(harness->runtime(), PagePlayer::JUMP_BUTTON);
        for (int frame = 0; frame < WIND_UP_FRAMES && character.jumpState() == JumpState::Prepare; ++frame) {
            for (const ScreenShape& shape : SCREEN_SHAPES) {
                Framing f = Frame(camera, shape.aspect, figure);
                EXPECT_GT(f.inset, MARGIN) << start << ", " << shape.name << ", frame " << frame << " of the wind-up: "
                                           << f.where << " is " << (f.inset < 0 ? "off" : "at the edge of")
                                           << " the screen (" << f.inset << ")";
                if (f.inset <= MARGIN) {
                    UITestInput::Release(harness->runtime(), PagePlayer::JUMP_BUTTON);
                    return;
                }
            }
            harness->Step(1);
        }
        UITestInput::Release(harness->runtime(), PagePlayer::JUMP_BUTTON);
    }

    // Every jump of every level is let go early, so the figure comes down short of the zone (or in it),
    // low in the scene; the camera then glides from there to the start the level goes on with.
    void CheckEveryGlide(GameMode mode, int levelCount, const char* kind) {
        for (int level = 0; level < levelCount; ++level) {
            int jumpCount = 1;
            for (int jump = 0; jump < jumpCount; ++jump) {
                // Started afresh for each jump: falls cost hearts, and the last one ends the level.
                LevelBootResult r = StartLevel(harness->runtime(), level, mode);
                ASSERT_EQ(r.error, "") << kind << " " << level + 1;
                GameLevelCoordinator& coordinator = *r.coordinator;
                jumpCount = coordinator.jumpCountInCurrentLevel();
                Character& character = *coordinator.character();
                Camera* camera = Camera::main();
                ASSERT_NE(camera, nullptr);
                coordinator.StartJumpAt(jump);
                harness->Step(1);
                UITestInput::Press(harness->runtime(), PagePlayer::JUMP_BUTTON);
                harness->Step(EARLY_RELEASE_FRAMES);
                UITestInput::Release(harness->runtime(), PagePlayer::JUMP_BUTTON);
                const std::string after = std::string(kind) + " level " + std::to_string(level + 1) + " after jump " +
                                          std::to_string(jump + 1);
                ASSERT_TRUE(harness->StepUntil([&] { return character.jumpState() != JumpState::Prepare; }, 600)) << after;
                auto levelEnds = [&] {
                    return coordinator.loadTarget() == GameplayLoadTarget::LevelCompleted ||
                           coordinator.loadTarget() == GameplayLoadTarget::LevelFailed;
                };
                ASSERT_TRUE(harness->StepUntil(
                    [&] { return character.jumpState() == JumpState::Prepare || levelEnds(); }, 1200))
                    << after;
                if (levelEnds()) continue;  // no start follows the level's last landing
                CheckGlide(coordinator, *camera, after);
            }
        }
    }

    // Every jump but a level's last is landed with the solver's sequence for it, played through the
    // page, so the camera glides from the landing, where the flight left it, to the next start.
    void CheckEveryGlideAfterALanding(int level) {
        {
            // The solver runs a runtime of its own, so the game is booted again after it.
            harness.reset();
            const auto inputs = JumpSolver::SolveLevel(GameMode::Standard, level, JumpSolver::LandsInZone);
            GameDatabase::ResetForTests();
            harness = std::make_unique<Harness>();
            SetUpEngine(harness->runtime(), {});
            ASSERT_EQ(BootGame(harness->runtime(), harness->assets()), "");
            LevelBootResult r = StartLevel(harness->runtime(), level, GameMode::Standard);
            ASSERT_EQ(r.error, "") << "classic " << level + 1;
            GameLevelCoordinator& coordinator = *r.coordinator;
            Camera* camera = Camera::main();
            ASSERT_NE(camera, nullptr);
            harness->Step(3);
            for (int jump = 0; jump + 1 < static_cast<int>(inputs.size()); ++jump) {
                const std::string after = "classic level " + std::to_string(level + 1) + " after landing jump " +
                                          std::to_string(jump + 1);
                const auto& input = inputs[static_cast<std::size_t>(jump)];
                if (input) PagePlayer(*harness, *coordinator.character()).PlayJump(*input);
                if (coordinator.currentJumpIndex() != jump + 1) {
                    // Only holding on to the automatic take-off lands a few bar jumps, which the
                    // page's timing need not repeat; the glide after a fall is checked above.
                    ASSERT_TRUE(harness->StepUntil([&] { return coordinator.loadTarget() == GameplayLoadTarget::None; }, 600));
                    coordinator.StartJumpAt(jump + 1);
                    harness->Step(3);
                    continue;
                }
                ASSERT_TRUE(harness->StepUntil([&] { return coordinator.loadTarget() == GameplayLoadTarget::None; }, 600))
                    << after;
                CheckGlide(coordinator, *camera, after);
                harness->Step(3);
            }
        }
    }

    // The frames from the one the next start begins in until the glide is all but over.
    void CheckGlide(GameLevelCoordinator& coordinator, const Camera& camera, const std::string& after) {
        Character& character = *coordinator.character();
        const std::string start = after + ", gliding to jump " + std::to_string(coordinator.currentJumpIndex() + 1);
        for (int frame = 0; frame < GLIDE_FRAMES; ++frame) {
            for (const ScreenShape& shape : SCREEN_SHAPES) {
                Framing f = Frame(camera, shape.aspect, *character.gameObject());
                EXPECT_GT(f.inset, MARGIN) << start << ", " << shape.name << ", frame " << frame << ": " << f.where
                                           << " is " << (f.inset < 0 ? "off" : "at the edge of") << " the screen ("
                                           << f.inset << ")";
                if (f.inset <= MARGIN) return;
            }
            harness->Step(1);
        }
    }

    std::unique_ptr<Harness> harness;
};

}  // namespace

TEST_F(CameraFraming, EveryClassicStartShowsTheWholeCharacter) {
    CheckEveryStart(GameMode::Standard, static_cast<int>(GameDatabase::gameLevels().size()), "classic");
}

TEST_F(CameraFraming, EveryFreedomStartShowsTheWholeCharacter) {
    CheckEveryStart(GameMode::Freedom, static_cast<int>(GameDatabase::gameLevelsFreedom().size()), "freedom");
}

TEST_F(CameraFraming, TheGlideBackToEveryClassicStartAfterAFallShowsTheWholeCharacter) {
    CheckEveryGlide(GameMode::Standard, static_cast<int>(GameDatabase::gameLevels().size()), "classic");
}

// One case per level slot (solving a level takes seconds); slots the content lacks are skipped.
class CameraGlideAfterLanding : public CameraFraming, public ::testing::WithParamInterface<int> {};

TEST_P(CameraGlideAfterLanding, FromEveryLandingToTheNextStartShowsTheWholeCharacter) {
    if (GetParam() >= static_cast<int>(GameDatabase::gameLevels().size())) GTEST_SKIP() << "no such level";
    CheckEveryGlideAfterALanding(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Classic, CameraGlideAfterLanding, ::testing::Range(0, CLASSIC_LEVEL_SLOTS),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param + 1); });
