#pragma once
// Finds button timings that land a jump: when to release the jump button, and when to press and
// release a trick button in the air. Runs the real character in the real location headless, with
// inputs applied in the frame phase where the gameplay page's buttons act, so a sequence found here
// replays the same way through the page's buttons.
#include <optional>
#include <string>
#include <vector>

#include "game/core/CharacterSettings.h"
#include "game/core/JumpResult.h"
#include "game/core/JumpSettings.h"
#include "game/data/JumpData.h"

namespace salto {

class Harness;
class Character;

// Frame numbers count from the frame in which the jump button goes down (frame 0).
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

    JumpOutcome Run(const JumpData& jump, const JumpInput& input, bool isHandstand = false);
    // Searches release and trick timings; the first sequence that lands in the zone, if any.
    std::optional<JumpInput> Solve(const JumpData& jump, int skillLevel, bool isHandstand = false,
                                   int* attempts = nullptr);

private:
    Harness& _harness;
    Character* _character = nullptr;
    CharacterSettings _settings;
};

}  // namespace salto
