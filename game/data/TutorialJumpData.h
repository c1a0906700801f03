/*
 * Carries the directions, positions, camera and flag offsets and timers of one guided jump.
 * Reflect fills the private fields and the getters only read them, so the public interface offers
 * no other way to change a jump.
 */
#pragma once
// One guided jump of the tutorial, stored inside the tutorial level asset.
#include "engine/assets/Reflect.h"
#include "engine/math/Math.h"
#include "game/core/JumpEnums.h"

namespace salto {

class TutorialJumpData {
public:
    void Reflect(Reflector& r);

    JumpDirection jumpDirection() const { return _jumpDirection; }
    // Used unchanged: the tutorial names the take-off itself.
    CharacterJumpType characterJumpType() const { return _characterJumpType; }
    // The three positions are returned by reference into this object, so a caller that outlives
    // the jump or the list holding it must copy them.
    const Vector3& characterStartPosition() const { return _characterStartPosition; }
    const Vector3& leftLandingPoint() const { return _leftLandingPoint; }
    const Vector3& rightLandingPoint() const { return _rightLandingPoint; }
    LookDirection lookDirection() const { return _lookDirection; }
    float cameraOffsetZ() const { return _cameraOffsetZ; }
    float flagOffsetZ() const { return _flagOffsetZ; }
    float cameraMinY() const { return _cameraMinY; }
    // Seconds of physics-step time.
    float timerForJump() const { return _timerForJump; }
    float timerInFly() const { return _timerInFly; }
    float timerForFlip() const { return _timerForFlip; }
    float timerToEndLanding() const { return _timerToEndLanding; }

private:
    // A newly made jump goes right with the standard take-off and looks back, with its points at
    // the origin and its timers at 0. Only the camera and flag values below start at something
    // other than zero.
    JumpDirection _jumpDirection = JumpDirection::Right;
    CharacterJumpType _characterJumpType = CharacterJumpType::Standard;
    Vector3 _characterStartPosition{0.0f, 0.0f, 0.0f};
    Vector3 _leftLandingPoint{0.0f, 0.0f, 0.0f};
    Vector3 _rightLandingPoint{0.0f, 0.0f, 0.0f};
    LookDirection _lookDirection = LookDirection::Back;
    float _cameraOffsetZ = 12.0f;
    float _flagOffsetZ = 1.2f;
    float _cameraMinY = 38.0f;
    float _timerForJump = 0.0f;
    float _timerInFly = 0.0f;
    float _timerForFlip = 0.0f;
    float _timerToEndLanding = 0.0f;
};

}  // namespace salto
