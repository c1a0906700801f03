#pragma once
// One jump to perform, handed to the character by value.
#include "engine/math/Math.h"
#include "game/core/JumpEnums.h"

namespace salto {

struct JumpSettings {
    JumpDirection jumpDirection = JumpDirection::Right;
    CharacterJumpType jumpType = CharacterJumpType::Standard;
    // Standing point, bar or handstand point; the wind-up pivots about it.
    Vector3 startPosition{0.0f, 0.0f, 0.0f};
    // Only stored by the character: the level side tests the landing against them.
    float landingPointLeftX = 0.0f;
    float landingPointRightX = 0.0f;
};

}  // namespace salto
