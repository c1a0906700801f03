#pragma once
// One sampled frame of a jump: where the pelvis was and how every recorded part was turned.
#include <vector>

#include "engine/math/Math.h"

namespace salto {

struct JumpRecordFrame {
    Vector3 PelvisPosition{0.0f};
    // World rotations, one per recorded part; sized once by Init and never again.
    std::vector<Quaternion> TransformPartQuaternions;

    void Init(int transformPartCount) {
        TransformPartQuaternions.assign(static_cast<std::size_t>(transformPartCount > 0 ? transformPartCount : 0),
                                        Quaternion{1.0f, 0.0f, 0.0f, 0.0f});
    }
};

}  // namespace salto
