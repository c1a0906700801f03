#pragma once
// One jump of a level, stored inside the level asset.
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/math/Math.h"
#include "game/core/JumpEnums.h"

namespace salto {

class JumpData {
public:
    void Reflect(Reflector& r);

    JumpDirection jumpDirection() const { return _jumpDirection; }
    JumpType jumpType() const { return _jumpType; }
    const Vector3& characterStartPosition() const { return _characterStartPosition; }
    // The x of the two points bound the landing zone.
    const Vector3& leftLandingPoint() const { return _leftLandingPoint; }
    const Vector3& rightLandingPoint() const { return _rightLandingPoint; }
    float cameraOffsetZ() const { return _cameraOffsetZ; }
    float flagOffsetZ() const { return _flagOffsetZ; }
    float cameraMinY() const { return _cameraMinY; }

    int coinPositionCount() const { return static_cast<int>(_coinPositions.size()); }
    // Unchecked: callers pass an index below coinPositionCount.
    const Vector3& GetCoinPosition(int coinPositionIndex) const { return _coinPositions[coinPositionIndex]; }

private:
    JumpDirection _jumpDirection = JumpDirection::Right;
    JumpType _jumpType = JumpType::Standard;
    Vector3 _characterStartPosition{0.0f, 0.0f, 0.0f};
    Vector3 _leftLandingPoint{0.0f, 0.0f, 0.0f};
    Vector3 _rightLandingPoint{0.0f, 0.0f, 0.0f};
    float _cameraOffsetZ = 12.0f;
    float _flagOffsetZ = 1.2f;
    float _cameraMinY = 38.0f;
    std::vector<Vector3> _coinPositions;
};

}  // namespace salto
