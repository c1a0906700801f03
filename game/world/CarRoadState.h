/*
 * Phases of the road car: hidden and waiting, or driving either way.
 */
#pragma once
#include <cstdint>

namespace salto {

enum class CarRoadState : std::int32_t { WaitForMoving = 0, MovingToLeft = 1, MovingToRight = 2 };

}  // namespace salto
