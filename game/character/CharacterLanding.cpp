// The end of a jump: a foot on a landable top is tested for posture and either stands (the pelvis
// turns upright while the planted foot is held) or falls into the ragdoll.
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/Character.h"
#include "game/character/CollisionController.h"
#include "game/character/RagdollController.h"

namespace salto {

// A foot contact counts only in flight. Both outcomes below set the state to Ended, so a second
// foot touching down afterwards changes nothing.
void Character::_collisionController_OnLanding(Collider* collisionCollider, Vector3 /*collisionPoint*/,
                                               FootSide footSide) {
    if (_jumpState != JumpState::Fly) return;
    // Set before the posture test, because SuccessfulLanding compares this bone with the toes of
    // the same foot.
    _rootTransformPart = footSide == FootSide::Right ? _rightFoot : _leftFoot;

    const Vector3 mid = _bodyMidTransform->position();
    const Vector3 pelvis = _mainPelvisTransform->position();
    const float dx = std::fabs(mid.x - pelvis.x);
    const float tolerance = _currentTrick == 1.0f ? POSTURE_TOLERANCE_TRICK_1 : POSTURE_TOLERANCE;
    // The mid-body point must be above the pelvis and nearly over it along x; a body that leans
    // too far or is upside down falls even though its foot met the surface.
    if (dx <= tolerance && mid.y > pelvis.y)
        SuccessfulLanding(collisionCollider->bounds().max().y, footSide);
    else
        LandingFailed();
}

void Character::SuccessfulLanding(float landingPointY, FootSide footSide) {
    _jumpState = JumpState::Ended;
    _mainRigidbody->SetIsKinematic(true);
    _characterAnimator->SetBool("LandingTransition", true);

    // The lower of foot and toes is the part that stays planted.
    Transform* toes = footSide == FootSide::Right ? _rightFingers : _leftFingers;
    const bool toesPlanted = _rootTransformPart->position().y > toes->position().y;
    if (toesPlanted) _rootTransformPart = toes;

    const Vector3 planted = _rootTransformPart->position();
    const Vector3 p(planted.x, landingPointY + LANDING_POINT_LIFT, planted.z);
    _rootVec = p;
    _jumpResult.landingPoint = p;
    _jumpResult.landingPointLeft = p;
    _jumpResult.landingPointRight = p;

    _landingQuaternion = math::Euler(0.0f, _mainPelvisTransform->eulerAngles().y, 180.0f);
    _isSuccessfulLanding = true;

    // The foot reaches further behind the planted toes, or in front of the planted heel.
    const bool facingRight = _globalLookDirection == JumpDirection::Right;
    // Facing right with the toes planted gives true, so the long extent lies to the left; facing
    // right on the heel gives false and puts it on the right. Facing left swaps both cases.
    const bool longSideLeft = toesPlanted == facingRight;
    _jumpResult.landingPointLeft.x = p.x - (longSideLeft ? FOOT_EXTENT_LONG : FOOT_EXTENT_SHORT);
    _jumpResult.landingPointRight.x = p.x + (longSideLeft ? FOOT_EXTENT_SHORT : FOOT_EXTENT_LONG);

    _jumpResult.height = std::fabs(_jumpSettings.startPosition.y - landingPointY);
    LandingHoldRoot();
    JumpSuccessful.Raise(_jumpResult);
}

void Character::LandingFailed() {
    if (_jumpState != JumpState::Fly) return;
    _jumpState = JumpState::Ended;
    _characterAnimator->SetEnabled(false);
    _mainRigidbody->SetIsKinematic(true);
    DisableMesh();
    _ragdollObject->SetActive(true);
    // The velocity sampled in FlightFixedStep is passed on, since the main body is already
    // kinematic here. The ragdoll is activated first because Swap works on the bodies of a shown
    // ragdoll.
    _ragdollController->Swap(_forceVector);
    JumpFailed.Raise(_collisionController->lastCollisionPoint());
}

void Character::_collisionController_OnFall() {
    if (_jumpState == JumpState::Fly) LandingFailed();
}

void Character::_collisionController_OnCoinCollected() { OnCoinCollected.Raise(); }

void Character::_collisionController_OnCollisionWithBounceWall() {
    // The flag lets a single impulse through, so repeated contacts with the wall do not add up.
    if (_bounceForceAdded) return;
    _mainRigidbody->AddForce(_obstacleBounceDirection * BOUNCE_IMPULSE, ForceMode::Impulse);
    _bounceForceAdded = true;
}

void Character::LandingRotate(float deltaTime) {
    // Each call covers a fraction of the remaining turn, so the pelvis moves fast at first and
    // then eases in.
    _mainPelvisTransform->SetRotation(
        math::Nlerp(_mainPelvisTransform->rotation(), _landingQuaternion, deltaTime * LANDING_ROTATION_SPEED));
}

}  // namespace salto
