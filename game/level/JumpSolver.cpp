#include "game/level/JumpSolver.h"

#include <algorithm>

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
    // The character keeps a pointer to the settings it was initialised with, so they live as long as
    // the runtime, not as long as one solver.
    CharacterSettings settings;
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

JumpSettings JumpSolver::SettingsFor(const TutorialJumpData& jump) {
    JumpSettings s{};
    s.jumpDirection = jump.jumpDirection();
    s.jumpType = jump.characterJumpType();
    s.startPosition = jump.characterStartPosition();
    s.landingPointLeftX = jump.leftLandingPoint().x;
    s.landingPointRightX = jump.rightLandingPoint().x;
    return s;
}

CharacterSettings JumpSolver::TutorialSettings(const TutorialJumpData& jump) {
    CharacterSettings c;
    c.lookDirection = jump.lookDirection();
    c.flipType = FlipType::Backflip;
    c.jumpPower = GameLevelCoordinator::TUTORIAL_JUMP_POWER;
    c.flipSpeed = GameLevelCoordinator::TUTORIAL_FLIP_SPEED;
    return c;
}

JumpOutcome JumpSolver::Run(const JumpData& jump, const JumpInput& input, bool isHandstand, int settleFrames) {
    return Run(SettingsFor(jump, isHandstand), input, settleFrames);
}

JumpOutcome JumpSolver::Run(const JumpSettings& js, const JumpInput& input, int settleFrames) {
    JumpOutcome out;
    if (!_character) return out;
    if (!_character->isInit()) _character->Init(_input->settings);
    Time::SetTimeScale(Configuration::JUMP_TIME_SCALE);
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
    return Search(SettingsFor(jump, isHandstand), SkillSettings(skillLevel), jump.jumpType() != JumpType::Straight,
                  accept, attempts);
}

std::optional<JumpInput> JumpSolver::Search(const JumpSettings& jump, const CharacterSettings& character, bool canHold,
                                            const std::function<bool(const JumpOutcome&)>& accept, int* attempts) {
    _input->settings = character;
    int n = 0;
    auto tryInput = [&](const JumpInput& in) {
        for (int settle : START_PHASES) {
            ++n;
            if (!accept(Run(jump, in, settle))) return false;
        }
        return true;
    };
    std::optional<JumpInput> found;
    // Release times: held to the automatic take-off first (standard jumps), then earlier releases.
    // A straight jump never launches itself, so holding is no option there.
    std::vector<int> releases;
    if (canHold) releases.push_back(-1);
    // The bar swing comes round about every second and a half: its release needs a finer grid.
    const bool bar = jump.jumpType == CharacterJumpType::HorizontalBar;
    const int step = bar ? 3 : 10;
    const int last = bar ? 240 : 150;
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

bool JumpSolver::LandsAtEveryPhase(const JumpSettings& jump, const JumpInput& input, int* attempts) {
    for (int settle : START_PHASES) {
        if (attempts) ++*attempts;
        if (!Run(jump, input, settle).inZone) return false;
    }
    return true;
}

JumpMargin JumpSolver::Margin(const JumpData& jump, const JumpInput& landing, bool isHandstand) {
    return Margin(SettingsFor(jump, isHandstand), landing);
}

JumpMargin JumpSolver::Margin(const JumpSettings& jump, const JumpInput& landing) {
    JumpMargin m;
    m.hasTrick = landing.trickNumber > 0;

    // A held button launches by itself; a release after that moment changes nothing, so such a release
    // lands exactly when holding does.
    const bool canHold = jump.jumpType != CharacterJumpType::Straight;
    JumpInput centre = landing;
    JumpInput held = landing;
    held.releaseFrame = -1;
    const int heldTakeOff = canHold ? Run(jump, held).takeOffFrame : -1;
    int heldTrickUp = 0;
    std::optional<bool> heldLands;  // for the trick release heldTrickUp
    auto holdingLands = [&] {
        if (!heldLands || heldTrickUp != centre.trickUpFrame) {
            held = centre;
            held.releaseFrame = -1;
            heldTrickUp = centre.trickUpFrame;
            heldLands = LandsAtEveryPhase(jump, held);
        }
        return *heldLands;
    };
    auto releaseLands = [&](int release) {
        JumpInput in = centre;
        in.releaseFrame = release;
        if (canHold && heldTakeOff >= 0 && Run(jump, in).takeOffFrame == heldTakeOff) return holdingLands();
        return LandsAtEveryPhase(jump, in);
    };
    // Widen a window one frame at a time, alternating sides so the cap cuts both sides evenly.
    // A centre that misses (the search's landing held at the phases it was tried at, and misses at
    // the one the rhythm has come round to now) leaves an empty window.
    auto widen = [](int centre, int lowest, auto&& lands, int& first, int& last) {
        first = last = centre;
        if (!lands(centre)) {
            last = centre - 1;
            return;
        }
        bool down = true, up = true;
        while ((down || up) && last - first + 1 < JumpMargin::MAX_WINDOW) {
            if (down) {
                if (first - 1 >= lowest && lands(first - 1)) --first;
                else down = false;
            }
            if (up && last - first + 1 < JumpMargin::MAX_WINDOW) {
                if (lands(last + 1)) ++last;
                else up = false;
            }
        }
    };
    // The search returns the first sequence that lands, on the edge of its windows; the margin is taken
    // around the middle instead: the release window's middle, then the trick window's middle there,
    // then the release window again with that trick release.
    auto releaseWindow = [&] {
        widen(centre.releaseFrame >= 0 ? centre.releaseFrame : std::max(heldTakeOff, 1), 1, releaseLands,
              m.releaseFirst, m.releaseLast);
    };
    releaseWindow();
    m.centre = centre;
    if (m.releaseWidth() == 0) {
        m.trickFirst = 0, m.trickLast = -1;
        return m;
    }
    if (!m.hasTrick || centre.trickUpFrame < 0) {
        m.hasTrick = false;  // no trick, or one held to the end: no trick release to time
        return m;
    }
    centre.releaseFrame = (m.releaseFirst + m.releaseLast) / 2;
    auto trickLands = [&](int up) {
        JumpInput in = centre;
        in.trickUpFrame = up;
        return LandsAtEveryPhase(jump, in);
    };
    widen(centre.trickUpFrame, centre.trickDownFrame + 1, trickLands, m.trickFirst, m.trickLast);
    centre.trickUpFrame = (m.trickFirst + m.trickLast) / 2;
    releaseWindow();
    m.centre = centre;
    return m;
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
