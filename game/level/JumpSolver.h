#pragma once
// Finds button timings that land a jump: when to release the jump button, and when to press and
// release a trick button in the air. Runs the real character in the real location headless, with
// inputs applied in the frame phase where the gameplay page's buttons act, so a sequence found here
// replays the same way through the page's buttons.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/core/CharacterSettings.h"
#include "game/core/GameMode.h"
#include "game/core/JumpResult.h"
#include "game/core/JumpSettings.h"
#include "game/data/JumpData.h"
#include "game/data/TutorialJumpData.h"

namespace salto {

class Harness;
class Character;
class JumpInputSystem;

// Frame numbers count from the frame in which the jump button goes down (frame 0); trick frames count
// from the frame after the one at whose end the character was seen in the air.
struct JumpInput {
    int releaseFrame = -1;     // jump button release; -1 keeps it held (automatic take-off)
    int trickNumber = 0;       // 0: no trick
    int trickDownFrame = 0;    // frames after take-off
    int trickUpFrame = 0;      // frames after take-off; -1 never releases
    std::string Describe() const;
};

struct JumpOutcome {
    bool landed = false;   // on the feet
    bool inZone = false;   // landed inside the landing zone
    bool finished = false; // the jump ended (landed or fell) before the time limit
    JumpResult result{};
    int takeOffFrame = -1;
    int endFrame = -1;
};

// How forgiving a landed jump is: around a landing sequence, the frames at which the jump button may be
// released, and (with the sequence's trick pressed at the same time) the trick button, and every start
// phase still lands in the zone. The windows are taken around their middle, not around the first
// sequence the search found. Each window is searched outwards from the sequence one frame at a time
// and stops at MAX_WINDOW frames, so a timing that hardly matters (a straight jump's release after
// the crouch) reads as wide, not as endless.
struct JumpMargin {
    static constexpr int MAX_WINDOW = 40;
    int releaseFirst = 0, releaseLast = -1;  // jump-button releases, frames after the press
    int trickFirst = 0, trickLast = -1;      // trick-button releases, frames after take-off
    bool hasTrick = false;                   // the sequence holds a trick
    JumpInput centre;                        // the landing in the middle of the windows
    int releaseWidth() const { return releaseLast - releaseFirst + 1; }
    int trickWidth() const { return hasTrick || releaseWidth() == 0 ? trickLast - trickFirst + 1 : MAX_WINDOW; }
    // The narrower window: the timing the player must hit most closely.
    int frames() const { return releaseWidth() < trickWidth() ? releaseWidth() : trickWidth(); }
};

class JumpSolver {
public:
    static constexpr int MAX_JUMP_FRAMES = 60 * 12;

    // `harness` has the game scene and the jump's location loaded (see LevelBoot).
    explicit JumpSolver(Harness& harness);

    // Settings as the level coordinator makes them for a jump of the given data and stance.
    static JumpSettings SettingsFor(const JumpData& jump, bool isHandstand);
    // The character settings of a skill level, default stance.
    static CharacterSettings SkillSettings(int skillLevel);

    // Settle counts for Run: six start phases cover the rhythm of 1.175 x 1/60 s frames against
    // 0.02 s steps well. A sequence is accepted only when it lands at all six.
    static constexpr int START_PHASES[] = {2, 3, 4, 5, 6, 7};

    // `settleFrames` before the press: different counts start the press at different points of the
    // fixed-step rhythm, which is how a sequence is checked to hold whenever the player starts it.
    // A run starts where the last one left the rhythm (and the physics world), so results depend on
    // the runs before: the margin table is measured level by level, each in a freshly booted runtime.
    JumpOutcome Run(const JumpData& jump, const JumpInput& input, bool isHandstand = false, int settleFrames = 2);
    // Searches release and trick timings; the first sequence that lands in the zone, if any.
    std::optional<JumpInput> Solve(const JumpData& jump, int skillLevel, bool isHandstand = false,
                                   int* attempts = nullptr);
    // The first candidate whose outcome `accept` takes at every start phase tried (tests use it to find
    // a miss or a fall).
    std::optional<JumpInput> Search(const JumpData& jump, int skillLevel, const std::function<bool(const JumpOutcome&)>& accept,
                                    bool isHandstand = false, int* attempts = nullptr);

    // The settings of a guided tutorial jump, and the character settings the tutorial plays it with.
    static JumpSettings SettingsFor(const TutorialJumpData& jump);
    static CharacterSettings TutorialSettings(const TutorialJumpData& jump);

    // The same searches for a jump given by its settings (tutorial jumps, or a level jump with a stance
    // chosen by the caller). `canHold`: holding the button launches by itself (not a straight jump).
    std::optional<JumpInput> Search(const JumpSettings& jump, const CharacterSettings& character, bool canHold,
                                    const std::function<bool(const JumpOutcome&)>& accept, int* attempts = nullptr);
    JumpOutcome Run(const JumpSettings& jump, const JumpInput& input, int settleFrames = 2);

    // The windows around `landing`, a sequence that lands in the zone at every start phase (as Solve
    // returns it), with the character settings of the last search. Both windows are empty (margin 0)
    // when `landing` no longer lands at every phase: it held only where the rhythm stood then.
    JumpMargin Margin(const JumpSettings& jump, const JumpInput& landing);
    JumpMargin Margin(const JumpData& jump, const JumpInput& landing, bool isHandstand = false);

    // Solves every jump of a level in a headless runtime of its own, booted from the content: the
    // solver runs the character alone, which must not disturb a level being played elsewhere.
    static std::vector<std::optional<JumpInput>> SolveLevel(GameMode mode, int levelIndex,
                                                            const std::function<bool(const JumpOutcome&)>& accept,
                                                            int skillLevel = 0);
    static bool LandsInZone(const JumpOutcome& o) { return o.inZone; }

private:
    // True when `input` lands in the zone at every start phase.
    bool LandsAtEveryPhase(const JumpSettings& jump, const JumpInput& input, int* attempts = nullptr);

    Harness& _harness;
    Character* _character = nullptr;
    JumpInputSystem* _input = nullptr;
};

}  // namespace salto
