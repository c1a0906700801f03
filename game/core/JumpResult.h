#pragma once
// Report of a successful jump, passed by value with the success event.
#include <cstdint>

#include "engine/math/Math.h"

namespace salto {

struct JumpResult {
    std::int32_t flipCount = 0;
    // Absolute height difference between the start point and the top of the surface landed on.
    float height = 0.0f;
    // Planted point of the landing foot (y = surface top + 0.03).
    Vector3 landingPoint{0.0f, 0.0f, 0.0f};
    // landingPoint moved to the foot's edge at smaller x, and to the one at larger x.
    Vector3 landingPointLeft{0.0f, 0.0f, 0.0f};
    Vector3 landingPointRight{0.0f, 0.0f, 0.0f};
};

}  // namespace salto
