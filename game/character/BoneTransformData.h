#pragma once
// One bone's local pose as captured at start-up, to put the skeleton back before every jump.
#include "engine/math/Math.h"

namespace salto {

struct BoneTransformData {
    Vector3 position{0.0f};
    // Local Euler angles in degrees.
    Vector3 eulerAngles{0.0f};
};

}  // namespace salto
