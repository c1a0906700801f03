#pragma once
// Plays tutorial jumps as a player who follows the prompts: touches the jump button when the
// tutorial waits for a touch, lets go when it waits for a release, through pointer presses on the
// gameplay page routed like real touches. Used by the tutorial tests and the screenshot tool.
#include <functional>

#include "game/core/JumpResult.h"

namespace salto {

class Harness;
class GameLevelCoordinator;

struct TutorialJumpOutcome {
    bool landed = false;    // on the feet
    bool fell = false;
    bool finished = false;  // the tutorial moved on from the jump before the time limit
    JumpResult result{};
};

class TutorialPlayer {
public:
    static constexpr const char* JUMP_BUTTON = "Game/GamePages/GameplayPage/Jump/JumpButton";
    static constexpr const char* SKIP_BUTTON = "Game/GamePages/TutorialPage/SkipButton";
    static constexpr int MAX_JUMP_FRAMES = 60 * 20;

    TutorialPlayer(Harness& harness, GameLevelCoordinator& level) : _harness(harness), _level(level) {}

    // Plays the current tutorial jump until the tutorial moves on (the next jump's first prompt, or
    // the tutorial's end). `reactionFrames` frames pass between a prompt appearing and the answer.
    // `onFrame`, when set, is called after every frame (to take pictures on the way).
    TutorialJumpOutcome PlayJump(int reactionFrames = 1, const std::function<void()>& onFrame = {});

private:
    Harness& _harness;
    GameLevelCoordinator& _level;
};

}  // namespace salto
