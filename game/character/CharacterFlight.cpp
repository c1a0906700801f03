// The character in the air: tricks set and damp the spin, twists and side flips turn the pelvis
// about its long axis in physics steps, and the flip counter watches the pelvis pass the foot.
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/Character.h"

namespace salto {

void Character::DoTrick(int trickNumber) {
    if (_jumpState == JumpState::Prepare) {
        // Started by StartFlight.
        _numberTrickAfterJump = trickNumber;
        return;
    }
    if (_jumpState == JumpState::Ended) return;
    if (_inTwist || _isSideFlip) {
        // Waits for the turn to end.
        _numberTrickAfterTwist = trickNumber;
        return;
    }

    _numberTrickAfterTwist = 0;
    _characterAnimator->SetInteger("Flip", trickNumber);
    _currentTrick = static_cast<float>(trickNumber);

    const TrickSpec trick = Trick(trickNumber);
    if (trick.sideFlip) {
        _currentTwistAngle = 0.0f;
        _exitFromTwist = false;
        _sideFlipStep = 0;
        _currentTwistSpeed = trick.turnSpeed;
        _isSideFlip = true;
    } else if (trick.twist) {
        _currentTwistAngle = 0.0f;
        _exitFromTwist = false;
        _currentTwistSpeed = trick.turnSpeed;
        _inTwist = true;
    }

    float w = trick.spinFactor * _flipSideDirection.z * _characterSettings->flipSpeed;
    const Vector3 current = _mainRigidbody->angularVelocity();
    // The body keeps turning the way it already turns; the animator mirrors the pose instead.
    if ((w < 0.0f && current.z > 0.0f) || (w > 0.0f && current.z < 0.0f)) {
        w = -w;
        ToggleFromFlipTransition();
    }
    _mainRigidbody->SetAngularVelocity(Vector3(0.0f, 0.0f, w));
}

void Character::FromTrickToFly() {
    if (_jumpState == JumpState::Ended) return;
    if (_inTwist || _isSideFlip) {
        // The turn ends at its next boundary; a trick pressed meanwhile is dropped.
        _exitFromTwist = true;
        _numberTrickAfterTwist = 0;
        return;
    }
    _numberTrickAfterJump = 0;
    _characterAnimator->SetInteger("Flip", 0);
    const TrickSpec trick = Trick(static_cast<int>(_currentTrick));
    if (trick.dampOnRelease) _mainRigidbody->SetAngularVelocity(_mainRigidbody->angularVelocity() * trick.releaseFactor);
    _currentTrick = 0.0f;
}

void Character::FlightFixedStep(float h) {
    // Sampled before the trick work: a fall hands this velocity to the ragdoll, not the one after
    // the collision.
    _forceVector = _mainRigidbody->velocity();
    if (_inTwist) TwistStep(h);
    if (_jumpState == JumpState::Fly && _isSideFlip) SideFlipStep(h);
}

void Character::TwistStep(float h) {
    float step = _currentTwistSpeed * h;
    if (_currentTwistAngle + step > 180.0f) {
        // The half turn completes in this step: end it exactly at 180 degrees.
        const float turnedBefore = _currentTwistAngle;
        FlipGlobalLookDirection();
        _currentTwistAngle = 0.0f;
        ToggleFromFlipTransition();
        step = 180.0f - turnedBefore;
        if (_exitFromTwist) {
            _exitFromTwist = false;
            _inTwist = false;
            RotatePelvisAboutTwistAxis(step);
            if (_numberTrickAfterTwist >= 1)
                DoTrick(_numberTrickAfterTwist);
            else
                FromTrickToFly();
        }
    } else {
        _currentTwistAngle += step;
    }
    if (_inTwist) RotatePelvisAboutTwistAxis(step);
}

void Character::SideFlipStep(float h) {
    float step = _currentTwistSpeed * h;
    switch (_sideFlipStep) {
        case 0:  // turning out
            if (_currentTwistAngle + step > 90.0f) {
                const float turnedBefore = _currentTwistAngle;
                FlipGlobalLookDirection();
                _currentTwistAngle = 0.0f;
                ToggleFromFlipTransition();
                step = 90.0f - turnedBefore;
                _sideFlipStep = 1;
            } else {
                _currentTwistAngle += step;
            }
            RotatePelvisAboutTwistAxis(step);
            break;
        case 1:  // held sideways until the release
            if (!_exitFromTwist) break;
            _currentTwistAngle = 0.0f;
            _characterAnimator->SetInteger("Flip", 0);
            _mainRigidbody->SetAngularVelocity(_mainRigidbody->angularVelocity() * SIDE_FLIP_RELEASE_FACTOR);
            _sideFlipStep = 2;
            break;
        case 2:  // turning on
            if (_currentTwistAngle + step > 90.0f) {
                const float turnedBefore = _currentTwistAngle;
                step = 90.0f - turnedBefore;
                _currentTwistAngle = 0.0f;
                _sideFlipStep = 3;
                if (_exitFromTwist) {
                    _exitFromTwist = false;
                    _isSideFlip = false;
                    RotatePelvisAboutTwistAxis(step);
                    if (_numberTrickAfterTwist >= 1)
                        DoTrick(_numberTrickAfterTwist);
                    else
                        FromTrickToFly();
                }
            } else {
                _currentTwistAngle += step;
            }
            if (_isSideFlip) RotatePelvisAboutTwistAxis(step);
            break;
        default:
            break;
    }
}

void Character::RotatePelvisAboutTwistAxis(float degrees) { _mainPelvisTransform->Rotate(_twistDirection, degrees); }

void Character::ToggleFromFlipTransition() {
    _fromFlipTransition = _fromFlipTransition == 0 ? 1 : 0;
    _characterAnimator->SetInteger("FromFlipTransition", _fromFlipTransition);
}

void Character::FlipGlobalLookDirection() {
    _globalLookDirection = _globalLookDirection == JumpDirection::Right ? JumpDirection::Left : JumpDirection::Right;
}

void Character::CountFlips() {
    const Vector3 pelvis = _mainPelvisTransform->position();
    const Vector3 foot = _rootTransformPart->position();
    if (!(std::fabs(pelvis.x - foot.x) < FLIP_COUNT_RANGE_X)) return;
    if (!_flipCalculated && pelvis.y < foot.y) {
        _jumpResult.flipCount += 1;
        _flipCalculated = true;
    }
    if (_flipCalculated && pelvis.y > foot.y) _flipCalculated = false;
}

}  // namespace salto
