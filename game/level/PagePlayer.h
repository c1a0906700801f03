#pragma once
// Plays a jump through the gameplay page's buttons with a solver's frame schedule, as a player
// would: pointer presses on the jump button and the first trick button, routed like real touches.
// Used by the level-play tests and the level benchmark.
#include "game/level/JumpSolver.h"

namespace salto {

class Harness;
class Character;

class PagePlayer {
public:
    static constexpr const char* JUMP_BUTTON = "Game/GamePages/GameplayPage/Jump/JumpButton";
    static constexpr const char* FIRST_TRICK_BUTTON = "Game/GamePages/GameplayPage/FlightTricks/FirstTrickButton";

    PagePlayer(Harness& harness, Character& character) : _harness(harness), _character(character) {}

    // Returns once the character has landed or fallen (or the time limit passed), every button let go.
    void PlayJump(const JumpInput& input);

private:
    Harness& _harness;
    Character& _character;
};

}  // namespace salto
