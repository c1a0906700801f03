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

class JumpSolver {
public:
    static constexpr int MAX_JUMP_FRAMES = 60 * 12;

    // `harness` has the game scene and the jump's location loaded (see LevelBoot).
    explicit JumpSolver(Harness& harness);

    // Settings as the level coordinator makes them for a jump of the given data and stance.
    static JumpSettings SettingsFor(const JumpData& jump, bool isHandstand);
    // The character settings of a skill level, default stance.
    static CharacterSettings SkillSettings(int skillLevel);

    // `settleFrames` before the press: different counts start the press at different points of the
    // fixed-step rhythm, which is how a sequence is checked to hold whenever the player starts it.
    JumpOutcome Run(const JumpData& jump, const JumpInput& input, bool isHandstand = false, int settleFrames = 2);
    // Searches release and trick timings; the first sequence that lands in the zone, if any.
    std::optional<JumpInput> Solve(const JumpData& jump, int skillLevel, bool isHandstand = false,
                                   int* attempts = nullptr);
    // The first candidate whose outcome `accept` takes at every start phase tried (tests use it to find
    // a miss or a fall).
    std::optional<JumpInput> Search(const JumpData& jump, int skillLevel, const std::function<bool(const JumpOutcome&)>& accept,
                                    bool isHandstand = false, int* attempts = nullptr);

    // Solves every jump of a level in a headless runtime of its own, booted from the content: the
    // solver runs the character alone, which must not disturb a level being played elsewhere.
    static std::vector<std::optional<JumpInput>> SolveLevel(GameMode mode, int levelIndex,
                                                            const std::function<bool(const JumpOutcome&)>& accept,
                                                            int skillLevel = 0);
    static bool LandsInZone(const JumpOutcome& o) { return o.inZone; }

private:
    Harness& _harness;
    Character* _character = nullptr;
    JumpInputSystem* _input = nullptr;
    CharacterSettings _settings;
};

}  // namespace salto
