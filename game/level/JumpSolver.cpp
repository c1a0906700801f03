#include "game/level/JumpSolver.h"

#include "engine/core/Component.h"
#include "engine/core/Harness.h"
#include "engine/core/Time.h"
#include "game/character/Character.h"
#include "game/core/Configuration.h"
#include "engine/platform/EngineSetup.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameLevelData.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/LevelBoot.h"

namespace salto {

// Applies scheduled button calls in the input phase of the frame, where the gameplay page's buttons
// call the character. Frame 0 is the press. Take-off is noted at the end of the input phase, so a
// trick `down` frames after it is pressed `down + 1` frames after the frame it was seen in — exactly
// what a test can do by watching the character after each frame and queueing a press.
class JumpInputSystem : public EngineSystem {
public:
    Character* character = nullptr;
    JumpInput input;
    int frame = -1;
    int takeOffFrame = -1;
    bool trickDown = false;
    bool trickUp = false;
    bool released = false;

    void Arm(Character* c, const JumpInput& in) {
        character = c;
        input = in;
        frame = 0;
        takeOffFrame = -1;
        trickDown = trickUp = released = false;
    }
    void Disarm() { frame = -1; }

    void DispatchInput() override {
        if (frame < 0 || !character) return;
        if (frame == 0) character->JumpButtonTouch();
        if (frame > 0 && !released && input.releaseFrame >= 0 && frame == input.releaseFrame) {
            released = true;
            character->JumpButtonTouch();
        }
        if (takeOffFrame >= 0 && input.trickNumber > 0) {
            int since = frame - takeOffFrame - 1;
            if (!trickDown && since >= input.trickDownFrame) {
                trickDown = true;
                character->DoTrick(input.trickNumber);
            }
            if (trickDown && !trickUp && input.trickUpFrame >= 0 && since >= input.trickUpFrame) {
                trickUp = true;
                character->FromTrickToFly();
            }
        }
        ++frame;
    }
    // Watched after the frame, like a player watching the screen.
    void EndFrame() override {
        if (frame > 0 && character && takeOffFrame < 0 && character->jumpState() == JumpState::Fly)
            takeOffFrame = frame - 1;
    }
};

std::string JumpInput::Describe() const {
    std::string s = releaseFrame < 0 ? "hold to take-off" : "release at frame " + std::to_string(releaseFrame);
    if (trickNumber > 0) {
        s += ", trick " + std::to_string(trickNumber) + " from take-off +" + std::to_string(trickDownFrame);
        s += trickUpFrame < 0 ? " never released" : " to +" + std::to_string(trickUpFrame);
    }
    return s;
}

JumpSolver::JumpSolver(Harness& harness) : _harness(harness) {
    _character = harness.runtime().FindComponent<Character>();
    _input = harness.runtime().GetSystem<JumpInputSystem>();
    if (!_input) _input = harness.runtime().AddSystem<JumpInputSystem>();
}

JumpSettings JumpSolver::SettingsFor(const JumpData& jump, bool isHandstand) {
    JumpSettings s{};
    s.jumpDirection = jump.jumpDirection();
    s.jumpType = GameLevelCoordinator::ToCharacterJumpType(jump.jumpType(), isHandstand);
    s.startPosition = jump.characterStartPosition();
    s.landingPointLeftX = jump.leftLandingPoint().x;
    s.landingPointRightX = jump.rightLandingPoint().x;
    return s;
}

CharacterSettings JumpSolver::SkillSettings(int level) {
    CharacterSettings c;
    c.jumpPower = GameLevelCoordinator::JumpPowerFor(level);
    c.flipSpeed = GameLevelCoordinator::FlipSpeedFor(level);
    return c;
}

JumpOutcome JumpSolver::Run(const JumpData& jump, const JumpInput& input, bool isHandstand, int settleFrames) {
    JumpOutcome out;
    if (!_character) return out;
    if (!_character->isInit()) _character->Init(_settings);
    Time::SetTimeScale(Configuration::JUMP_TIME_SCALE);
    JumpSettings js = SettingsFor(jump, isHandstand);
    bool ended = false;
    auto okId = _character->JumpSuccessful.Subscribe([&](JumpResult r) {
        ended = true;
        out.landed = true;
        out.result = r;
    });
    auto failId = _character->JumpFailed.Subscribe([&](Vector3) { ended = true; });
    _character->gameObject()->SetActive(true);
    _character->StartJump(js);
    _harness.Step(settleFrames);
    _input->Arm(_character, input);
    for (int i = 0; i < MAX_JUMP_FRAMES && !ended; ++i) _harness.Step(1);
    out.finished = ended;
    out.takeOffFrame = _input->takeOffFrame;
    out.endFrame = _input->frame;
    _input->Disarm();
    if (out.landed)
        out.inZone = GameLevelCoordinator::IsInsideLandingZone(js.landingPointLeftX, js.landingPointRightX, out.result);
    _character->JumpSuccessful.Unsubscribe(okId);
    _character->JumpFailed.Unsubscribe(failId);
    return out;
}

std::optional<JumpInput> JumpSolver::Solve(const JumpData& jump, int skillLevel, bool isHandstand, int* attempts) {
    return Search(jump, skillLevel, [](const JumpOutcome& o) { return o.inZone; }, isHandstand, attempts);
}

std::optional<JumpInput> JumpSolver::Search(const JumpData& jump, int skillLevel,
                                            const std::function<bool(const JumpOutcome&)>& accept, bool isHandstand,
                                            int* attempts) {
    _settings = SkillSettings(skillLevel);
    int n = 0;
    auto tryInput = [&](const JumpInput& in) {
        // Six start phases cover the rhythm of 1.175 x 1/60 s frames against 0.02 s steps well.
        for (int settle : {2, 3, 4, 5, 6, 7}) {
            ++n;
            if (!accept(Run(jump, in, isHandstand, settle))) return false;
        }
        return true;
    };
    std::optional<JumpInput> found;
    // Release times: held to the automatic take-off first (standard jumps), then earlier releases.
    // A straight jump never launches itself, so holding is no option there.
    std::vector<int> releases;
    if (jump.jumpType() != JumpType::Straight) releases.push_back(-1);
    // The bar swing comes round about every second and a half: its release needs a finer grid.
    const int step = jump.jumpType() == JumpType::HorizontalBar ? 3 : 10;
    const int last = jump.jumpType() == JumpType::HorizontalBar ? 240 : 150;
    for (int f = 20; f <= last; f += step) releases.push_back(f);
    std::vector<JumpInput> candidates;
    for (int rel : releases) {
        JumpInput plain;
        plain.releaseFrame = rel;
        candidates.push_back(plain);
        for (int down : {0, 4, 8, 12}) {
            for (int up = down + 6; up <= down + 60; up += 3) {
                JumpInput t = plain;
                t.trickNumber = 1;
                t.trickDownFrame = down;
                t.trickUpFrame = up;
                candidates.push_back(t);
            }
        }
    }
    for (const auto& c : candidates)
        if (tryInput(c)) {
            found = c;
            break;
        }
    if (attempts) *attempts = n;
    return found;
}

std::vector<std::optional<JumpInput>> JumpSolver::SolveLevel(GameMode mode, int levelIndex,
                                                             const std::function<bool(const JumpOutcome&)>& accept,
                                                             int skillLevel) {
    std::vector<std::optional<JumpInput>> out;
    Harness h;
    SetUpEngine(h.runtime(), {});
    if (!BootGame(h.runtime(), h.assets()).empty()) return out;
    const auto& list = mode == GameMode::Freedom ? GameDatabase::gameLevelsFreedom() : GameDatabase::gameLevels();
    if (levelIndex < 0 || levelIndex >= static_cast<int>(list.size())) return out;
    const auto& data = *list[static_cast<std::size_t>(levelIndex)].data;
    if (!LoadLevelLocation(h.runtime(), data).empty()) return out;
    JumpSolver solver(h);
    for (int j = 0; j < data.levelJumpCount(); ++j) out.push_back(solver.Search(data.GetJumpData(j), skillLevel, accept));
    return out;
}

}  // namespace salto
