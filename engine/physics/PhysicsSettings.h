#pragma once
// Scene-authored physics settings, applied to the runtime's world when the object wakes: the pairs
// of layers that never touch, and gravity.
//
//   {"type": "PhysicsSettings", "ignoreLayerCollisions": [[8, 8], [8, 10]], "gravity": [0, -9.81, 0]}
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace salto {

class PhysicsSettings : public Component {
public:
    const std::vector<std::array<int, 2>>& ignoreLayerCollisions() const { return _ignoreLayerCollisions; }
    const Vector3& gravity() const { return _gravity; }

    void Reflect(Reflector& r) override;
    void Awake() override;

private:
    std::vector<std::array<int, 2>> _ignoreLayerCollisions;
    Vector3 _gravity{0, -9.81f, 0};
};

}  // namespace salto
