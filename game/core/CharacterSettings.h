#pragma once
// The player's current choices and skill factors. Owned by the level coordinator and shared by
// reference with the character, which reads it at each use: a change between jumps needs no hand-over.
#include "game/core/JumpEnums.h"

namespace salto {

class CharacterSettings {
public:
    LookDirection lookDirection = LookDirection::Back;
    FlipType flipType = FlipType::Backflip;
    // Factor on the take-off impulse and the bar swing speed.
    float jumpPower = 1.0f;
    // Factor on the spin speed of every trick.
    float flipSpeed = 1.0f;
};

}  // namespace salto
