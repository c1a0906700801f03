#pragma once
// Plays a jump through the gameplay page's buttons with a solver's frame schedule, as a player
// would: pointer presses on the jump button and the first trick button, routed like real touches
// (or, with a press function of the caller's, through anything else that presses them, such as
// their keys). Used by the level-play tests and the level benchmark.
#include <functional>

#include "game/level/JumpSolver.h"

namespace salto {

class Harness;
class Character;

class PagePlayer {
public:
    static constexpr const char* JUMP_BUTTON = "Game/GamePages/GameplayPage/Jump/JumpButton";
    static constexpr const char* FIRST_TRICK_BUTTON = "Game/GamePages/GameplayPage/FlightTricks/FirstTrickButton";

    enum class Button { Jump, FirstTrick };
    // Presses (down) or lets go of a button.
    using PressFunction = std::function<void(Button, bool down)>;

    // Presses with scripted touches on the buttons.
    PagePlayer(Harness& harness, Character& character);
    PagePlayer(Harness& harness, Character& character, PressFunction press)
        : _harness(harness), _character(character), _press(std::move(press)) {}

    // Returns once the character has landed or fallen (or the time limit passed), every button let go.
    void PlayJump(const JumpInput& input);

private:
    Harness& _harness;
    Character& _character;
    PressFunction _press;
};

}  // namespace salto
