// The level camera shows the whole character on every start of every level, from the first frame
// through the wind-up, on the widest and the narrowest screen shape the game lays out for; and while
// it glides to a start from where the jump before came down. Shown means inside the screen, and out
// from under the gameplay page's panels and buttons along the top as laid out for the screen the game
// runs on: each check is run with the game on a screen of each shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Harness.h"
#include "engine/platform/Device.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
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
    int width, height;
    float aspect() const { return static_cast<float>(width) / static_cast<float>(height); }
};
constexpr ScreenShape SCREEN_SHAPES[] = {{"16:9", 1920, 1080}, {"4:3", 1440, 1080}};
constexpr int SHAPES = 2;
static_assert(SCREEN_SHAPES[1].width * 3 == SCREEN_SHAPES[1].height * 4 &&
              4.0f / 3.0f == SettingsManager::NARROWEST_SCREEN_ASPECT);

// What the gameplay page shows along the top of the screen during a jump.
constexpr const char* GAMEPLAY_PAGE = "Game/GamePages/GameplayPage/";
const struct {
    const char* what;
    const char* path;
} TOP_PANELS[] = {
    {"the score panel", "StatusPanel"},
    {"the menu button", "General/MenuButton"},
    {"the restart button", "General/RestartButton"},
    {"the replay button", "General/ReplayButton"},
    {"the previous jump button", "Freedom/PrevJumpButton"},
    {"the slow motion button", "Freedom/SlowMotionButton"},
    {"the next jump button", "Freedom/NextJumpButton"},
};

// A panel's rectangle on one screen shape, in half screens from the centre (as the clip space's x, y).
struct ScreenPanel {
    const char* what;
    Vector2 lo, hi;
};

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

Framing Frame(const Camera& camera, float aspect, const std::vector<ScreenPanel>& panels, Object& character) {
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
        // Under a panel the inset is how far the point is from getting out (negative); beside it,
        // how far it is from the panel's nearest side.
        for (const ScreenPanel& p : panels) {
            if (clip.w <= 0) break;
            const float outside = std::max({p.lo.x - x, x - p.hi.x, p.lo.y - y, y - p.hi.y});
            const float inside = -std::min({x - p.lo.x, p.hi.x - x, y - p.lo.y, p.hi.y - y});
            const float inset = outside > 0 ? outside : inside;
            if (inset >= f.inset) continue;
            f.inset = inset;
            f.where = std::string(what) + (outside > 0 ? " beside " : " under ") + p.what;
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
        Device::Reset();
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
        // The panels are kept clear while the figure is on its start; from the take-off on (a few
        // frames before the wind-up ends), the camera follows the flight.
        bool tookOff = false;
        const SubscriptionId takeOff = character.OnJumped += [&] { tookOff = true; };
        UITestInput::Press(harness->runtime(), PagePlayer::JUMP_BUTTON);
        for (int frame = 0; frame < WIND_UP_FRAMES && character.jumpState() == JumpState::Prepare; ++frame) {
            const auto panels = TopPanels();  // the wind-up hides the buttons
            bool framed = true;
            for (int s = 0; s < SHAPES && framed; ++s) {
                const ScreenShape& shape = SCREEN_SHAPES[s];
                Framing f = Frame(camera, shape.aspect(), tookOff ? NO_PANELS : PanelsSeenOn(s, panels), figure);
                EXPECT_GT(f.inset, MARGIN) << start << ", " << shape.name << ", frame " << frame << " of the wind-up: "
                                           << f.where << " is " << (f.inset < 0 ? "off" : "at the edge of")
                                           << " the screen (" << f.inset << ")";
                framed = f.inset > MARGIN;
            }
            if (!framed) break;
            harness->Step(1);
        }
        UITestInput::Release(harness->runtime(), PagePlayer::JUMP_BUTTON);
        character.OnJumped.Unsubscribe(takeOff);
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
            OnEveryScreen([&] { PlayLandings(level, inputs); });
        }
    }
    void PlayLandings(int level, const std::vector<std::optional<JumpInput>>& inputs) {
        {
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
            const auto panels = TopPanels();
            for (int s = 0; s < SHAPES; ++s) {
                const ScreenShape& shape = SCREEN_SHAPES[s];
                Framing f = Frame(camera, shape.aspect(), PanelsSeenOn(s, panels), *character.gameObject());
                EXPECT_GT(f.inset, MARGIN) << start << ", " << shape.name << ", frame " << frame << ": " << f.where
                                           << " is " << (f.inset < 0 ? "off" : "at the edge of") << " the screen ("
                                           << f.inset << ")";
                if (f.inset <= MARGIN) return;
            }
            harness->Step(1);
        }
    }

    // Where the top panels that show now sit on the screen the game runs on.
    std::vector<ScreenPanel> TopPanels() {
        std::vector<ScreenPanel> panels;
        const Vector2 half = Canvas::screenSize() * 0.5f;
        for (const auto& panel : TOP_PANELS) {
            const std::string path = std::string(GAMEPLAY_PAGE) + panel.path;
            Object* o = harness->runtime().Find(path);
            if (!o) {
                ADD_FAILURE() << "no " << path;
                continue;
            }
            if (!o->activeInHierarchy()) continue;
            const RectTransform* rect = o->GetComponent<RectTransform>();
            if (!rect) {
                ADD_FAILURE() << path << " has no rectangle";
                continue;
            }
            Vector2 corners[4];
            rect->GetScreenCorners(corners);
            panels.push_back({panel.what, corners[0] / half - Vector2(1), corners[2] / half - Vector2(1)});
        }
        return panels;
    }
    // The panels to keep clear of when the view is seen on screen shape `s`: those of the game's own
    // screen; the edges of the others are checked all the same, as the camera frames for every shape.
    const std::vector<ScreenPanel>& PanelsSeenOn(int s, const std::vector<ScreenPanel>& panels) const {
        return s == screen ? panels : NO_PANELS;
    }
    static inline const std::vector<ScreenPanel> NO_PANELS;
    // Runs `check` with the game on a screen of each shape in turn.
    template <class Check>
    void OnEveryScreen(Check&& check) {
        for (screen = 0; screen < SHAPES; ++screen) {
            SCOPED_TRACE(std::string("the game on a ") + SCREEN_SHAPES[screen].name + " screen");
            Device::SetScreenSize(SCREEN_SHAPES[screen].width, SCREEN_SHAPES[screen].height);
            check();
        }
    }

    int screen = 0;  // the shape, in SCREEN_SHAPES, of the screen the game runs on
    std::unique_ptr<Harness> harness;
};

}  // namespace

TEST_F(CameraFraming, EveryClassicStartShowsTheWholeCharacter) {
    OnEveryScreen([&] { CheckEveryStart(GameMode::Standard, static_cast<int>(GameDatabase::gameLevels().size()), "classic"); });
}

TEST_F(CameraFraming, EveryFreedomStartShowsTheWholeCharacter) {
    OnEveryScreen(
        [&] { CheckEveryStart(GameMode::Freedom, static_cast<int>(GameDatabase::gameLevelsFreedom().size()), "freedom"); });
}

TEST_F(CameraFraming, TheGlideBackToEveryClassicStartAfterAFallShowsTheWholeCharacter) {
    OnEveryScreen([&] { CheckEveryGlide(GameMode::Standard, static_cast<int>(GameDatabase::gameLevels().size()), "classic"); });
}

// One case per level slot (solving a level takes seconds); slots the content lacks are skipped.
class CameraGlideAfterLanding : public CameraFraming, public ::testing::WithParamInterface<int> {};

TEST_P(CameraGlideAfterLanding, FromEveryLandingToTheNextStartShowsTheWholeCharacter) {
    if (GetParam() >= static_cast<int>(GameDatabase::gameLevels().size())) GTEST_SKIP() << "no such level";
    CheckEveryGlideAfterALanding(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Classic, CameraGlideAfterLanding, ::testing::Range(0, CLASSIC_LEVEL_SLOTS),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param + 1); });
