/*
 * Takes a jump from its placed start pose through wind-up and take-off to the start of flight, and
 * routes the engine callbacks by _jumpState. StartJump resets, places and poses the figure, then
 * JumpButtonTouch moves _prepareStep from 0 to 1. From there PrepareFixedStep advances it on the
 * shared _timer: 1 crouch, handstand lean or bar swing, 2 standing lean, 3 push-off hold, 4
 * pass-through, 5 flight. Update turns the pelvis and LateUpdate pins the foot according to the
 * same step number. Init has to run first; until then StartJump, the button and the callbacks
 * return at once.
 */
#include "game/character/Character.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/CharacterBoneController.h"
#include "game/character/CollisionController.h"
#include "game/character/RagdollController.h"

namespace salto {

SALTO_REGISTER_COMPONENT(Character);

namespace {

// Groups the two kinds that crouch and push off from a planted foot. They part only in step 2,
// where Standard leans and launches by itself while Straight holds until the button is released.
bool IsStanding(CharacterJumpType t) { return t == CharacterJumpType::Standard || t == CharacterJumpType::Straight; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Tables

Character::Placement Character::PlacementFor(CharacterJumpType jumpType, JumpDirection direction,
                                             LookDirection look) {
    // Left and right starts mirror each other, and so do front and back looks, so the signs below
    // mostly hang on whether `right` equals `back`, not on either one alone.
    const bool right = direction == JumpDirection::Right;
    const bool back = look == LookDirection::Back;
    switch (jumpType) {
        case CharacterJumpType::HorizontalBar: {
            // Hanging from the bar: the hands are on the start point.
            const float dx = back ? 0.02004f : 0.02496f;
            // Example: Right with Front gives offset x -0.02496, yaw -90, side sign +1 and facing
            // Left. The side sign is the opposite of the other kinds', so the bar swing turns the
            // other way about z.
            const bool yawPlus = right == back;
            return {Vector3(right == back ? dx : -dx, -1.10498f, 0.0f), Vector3(0.0f, yawPlus ? 90.0f : -90.0f, 0.0f),
                    right ? 1.0f : -1.0f, yawPlus ? JumpDirection::Right : JumpDirection::Left};
        }
        case CharacterJumpType::FromHands: {
            // Upside down on the hands; the facing is the one after the half flip to the feet.
            const float dx = back ? 0.1099f : 0.1581f;
            // Yaw and facing are paired the other way round from the standing kinds, because the
            // 180 roll is still to be undone. Right with Front gives yaw -90 yet facing Right,
            // where a standing figure at yaw -90 faces Left.
            const bool yawPlus = right == back;
            return {Vector3(right == back ? dx : -dx, 1.04475f, 0.0f),
                    Vector3(0.0f, yawPlus ? 90.0f : -90.0f, 180.0f), right ? -1.0f : 1.0f,
                    right == back ? JumpDirection::Left : JumpDirection::Right};
        }
        case CharacterJumpType::Standard:
        case CharacterJumpType::Straight:
        // A value outside the enum is placed as a standing start, as PlayStartState also does with
        // its own default.
        default: {
            const float dx = back ? 0.1099f : 0.1581f;
            // Example: Right with Front gives offset x -0.1581, yaw +90, side sign -1 and facing
            // Right. Right with Back gives x +0.1099 and yaw -90, facing Left, with the same side
            // sign because the lean still goes toward the jump.
            const bool yawPlus = right != back;
            return {Vector3(right == back ? dx : -dx, 2.20075f, 0.0f), Vector3(0.0f, yawPlus ? 90.0f : -90.0f, 0.0f),
                    right ? -1.0f : 1.0f, yawPlus ? JumpDirection::Right : JumpDirection::Left};
        }
    }
}

// Starts from the backflip sign and negates it once for the bar and once for a frontflip, so both
// together cancel out. Right with Front: a standing backflip gives +1, a standing frontflip -1, a
// bar backflip -1 and a bar frontflip +1.
float Character::FlipSideFor(CharacterJumpType jumpType, JumpDirection direction, LookDirection look, FlipType flip) {
    const bool right = direction == JumpDirection::Right;
    const bool back = look == LookDirection::Back;
    // Backflip side for the standing and handstand kinds; the bar turns the other way.
    float f = (right == back) ? -1.0f : 1.0f;
    if (jumpType == CharacterJumpType::HorizontalBar) f = -f;
    return flip == FlipType::Frontflip ? -f : f;
}

// Looks up a trick's fixed numbers in the field order of TrickSpec. Only 4 is a side flip, with
// damping on release switched off, and only 7 and 8 are twists. Any other number, 0 included, gets
// a plain spin factor of 1 and a release factor of 0.3.
Character::TrickSpec Character::Trick(int trickNumber) {
    switch (trickNumber) {
        case 1: return {6.0f, false, false, 0.0f, true, 0.375f};
        case 2: return {4.5f, false, false, 0.0f, true, 0.38f};
        case 3: return {2.0f, false, false, 0.0f, true, 0.5f};
        case 4: return {5.5f, true, false, SIDE_FLIP_TURN_SPEED, false, 1.0f};
        case 5: return {4.0f, false, false, 0.0f, true, 0.6f};
        case 6: return {4.0f, false, false, 0.0f, true, 0.45f};
        case 7: return {3.5f, false, true, TWIST_TURN_SPEED_7, true, 0.8f};
        case 8: return {2.0f, false, true, TWIST_TURN_SPEED_8, true, 0.7f};
        default: return {1.0f, false, false, 0.0f, true, 0.3f};
    }
}

// ---------------------------------------------------------------------------------------------
// Set-up

void Character::Reflect(Reflector& r) {
    // Init, StartJump and the callbacks use these pointers without a null check, so they must be
    // bound before Init is called.
    r.Required("_characterAnimator", _characterAnimator);
    r.Required("_mainRigidbody", _mainRigidbody);
    r.Required("_mesh", _mesh);
    r.Required("_collisionController", _collisionController);
    r.Required("_ragdollController", _ragdollController);
    r.Required("_characterBoneController", _characterBoneController);
    r.Required("_ragdollObject", _ragdollObject);
    r.Required("_mainPelvisTransform", _mainPelvisTransform);
    r.Required("_bodyMidTransform", _bodyMidTransform);
    r.Required("_ragdollPelvisTransform", _ragdollPelvisTransform);
    r.Required("_leftFoot", _leftFoot);
    r.Required("_leftFingers", _leftFingers);
    r.Required("_rightFoot", _rightFoot);
    r.Required("_rightFingers", _rightFingers);
    r.Field("_jumpTransformPart", _jumpTransformPart);
    r.Field("_obstacleBounceDirection", _obstacleBounceDirection);
}

void Character::Init(CharacterSettings& characterSettings) {
    // A second call must not get past this, or each collision event would be handled twice. It
    // also means the settings object of the first call stays in use.
    if (_isInit) return;
    // Only the address is kept, so the settings must outlive the character. Changes made to them
    // later are seen at the next read.
    _characterSettings = &characterSettings;
    // The ragdoll lies where the character fell; it must not move with the next placement.
    _ragdollObject->transform().SetParent(transform()->parent(), true);
    _characterBoneController->Init();
    // The handlers capture `this`, so the character must still exist whenever the collision
    // controller raises one of these events.
    _collisionController->OnSuccesfulLanding += [this](Collider* collider, Vector3 point, FootSide side) {
        _collisionController_OnLanding(collider, point, side);
    };
    _collisionController->OnFall += [this] { _collisionController_OnFall(); };
    _collisionController->OnCoinCollected += [this] { _collisionController_OnCoinCollected(); };
    _collisionController->OnCollisionWithBounceWall += [this] { _collisionController_OnCollisionWithBounceWall(); };
    _isInit = true;
}

void Character::Reset() {
    _jumpState = JumpState::Prepare;
    // The body goes kinematic before it is placed, so physics does not pull at it while code moves
    // the transforms. AddJumpImpulse undoes this at take-off.
    _mainRigidbody->SetIsKinematic(true);
    _characterAnimator->SetEnabled(false);
    _ragdollObject->SetActive(false);

    _horizontalBarRotateStep = 0;
    _numberTrickAfterJump = 0;
    _forceVector = Vector3(0.0f);
    _timer = 0.0f;
    _numberTrickAfterTwist = 0;
    _prepareStep = 0;
    _jumpButtonTouchCount = 0;
    _fromFlipTransition = 0;
    _jumpResult.flipCount = 0;
    _jumpResult.height = 0.0f;
    _jumpResult.landingPointLeft = Vector3(0.0f);
    _jumpResult.landingPointRight = Vector3(0.0f);
    _inTwist = false;
    _isSideFlip = false;
    _bounceForceAdded = false;
    _exitFromTwist = false;
    _isSuccessfulLanding = false;
    _flipCalculated = false;
    // The lean grows this factor by a share of itself, so it has to restart above zero; from 0 it
    // would never grow. It also drops the speed built up in the last wind-up.
    _prepareRotateSpeedFactor = PREPARE_ROTATE_SPEED_FACTOR_START;
    // A trick still held when the last jump ended must not carry its landing tolerance (or its
    // release damping) into this one.
    _currentTrick = 0.0f;

    _characterAnimator->SetInteger("JumpPrepareStep", 0);
    _characterAnimator->SetBool("LandingTransition", false);
    _characterAnimator->SetInteger("Flip", 0);
    _characterAnimator->SetInteger("FromFlipTransition", 0);

    _characterBoneController->ResetBones();
    // Back to pass-through for the new wind-up; StartFlight makes these parts solid again.
    SetJumpTransformPartsTriggerState(true);
}

Character::StartReach Character::StartReachFor(CharacterJumpType type) {
    switch (type) {
        case CharacterJumpType::Standard:
        case CharacterJumpType::Straight: return {2.7f, 1.3f};
        case CharacterJumpType::FromHands: return {3.9f, 1.9f};
        case CharacterJumpType::HorizontalBar: return {3.7f, 2.0f};
    }
    // Reached only by a value outside the enum, which gets the standing figures.
    return {2.7f, 1.3f};
}

void Character::StartJump(JumpSettings jumpSettings) {
    if (!_isInit) return;
    _jumpSettings = jumpSettings;
    // Transforms are set directly from here until take-off, and interpolation would blend the
    // drawn pose between old and new body positions. AddJumpImpulse switches it on again.
    _mainRigidbody->SetInterpolation(RigidbodyInterpolation::None);
    Reset();
    // The figure stays hidden while it is reset, moved and posed, so no half-placed state can
    // show. The order matters: Reset disables the animator, and PlayStartState needs it enabled
    // again before the mesh returns.
    DisableMesh();
    TranslateToStartPosition();
    UpdateFlipSideDirection();
    PlayStartState();
    EnableMesh();
}

void Character::PlayStartState() {
    _characterAnimator->SetEnabled(true);
    switch (_jumpSettings.jumpType) {
        case CharacterJumpType::HorizontalBar: _characterAnimator->Play("HorizontalBarStay"); break;
        case CharacterJumpType::FromHands: _characterAnimator->Play("Handstand"); break;
        case CharacterJumpType::Standard:
        case CharacterJumpType::Straight:
        default: _characterAnimator->Play("Stay"); break;
    }
    // Apply the pose now, not at the end of the frame.
    _characterAnimator->Update(0.0f);
}

void Character::TranslateToStartPosition() {
    if (!_isInit) return;
    const Placement p = PlacementFor(_jumpSettings.jumpType, _jumpSettings.jumpDirection, _characterSettings->lookDirection);
    transform()->SetPosition(_jumpSettings.startPosition + p.offset);
    transform()->SetEulerAngles(p.eulerAngles);
    _jumpSideDirection = Vector3(0.0f, 0.0f, p.sideSign);
    _globalLookDirection = p.facing;
    _rootTransformPart = _leftFoot;
    // Recorded after the move to the start but before PlayStartState applies the start pose. The
    // crouch in step 1 holds the left foot to this point.
    _rootVec = _leftFoot->position();
    UpdateTwistDirection();
}

void Character::UpdateFlipSideDirection() {
    if (!_isInit) return;
    // The sign is worked out once and stored, so after a change of flip type or look direction
    // this must run again before take-off, where AddJumpImpulse uses it for the torque.
    _flipSideDirection = Vector3(0.0f, 0.0f,
                                 FlipSideFor(_jumpSettings.jumpType, _jumpSettings.jumpDirection,
                                             _characterSettings->lookDirection, _characterSettings->flipType));
    UpdateTwistDirection();
}

void Character::UpdateTwistDirection() {
    // Only y is written; it takes the sign opposite to the flip side, so a flip side of +1 gives a
    // twist axis of y -1.
    _twistDirection.y = -FlipSideFor(_jumpSettings.jumpType, _jumpSettings.jumpDirection,
                                     _characterSettings->lookDirection, _characterSettings->flipType);
}

void Character::SetJumpTransformPartsTriggerState(bool newState) {
    for (Collider* c : _jumpTransformPart) c->SetIsTrigger(newState);
}

void Character::DisableMesh() { _mesh->SetActive(false); }
void Character::EnableMesh() { _mesh->SetActive(true); }
void Character::DisableAnimator() { _characterAnimator->SetEnabled(false); }

// ---------------------------------------------------------------------------------------------
// Wind-up and take-off

void Character::JumpButtonTouch() {
    if (!_isInit) return;
    // The count is 0 before the first press, 1 during the wind-up and 2 once Jump has run. A
    // release after the wind-up has already launched by itself therefore finds 2 and does nothing.
    if (_jumpButtonTouchCount == 1) {
        Jump();
        return;
    }
    if (_jumpButtonTouchCount == 2) return;

    _jumpButtonTouchCount = 1;
    // Only 0.6 of the jump power's distance from 1 reaches the swing. Power 1 gives 210, and power
    // 1.2 gives (0.2 * 0.6 + 1) * 210 = 235.2.
    _horizontalBarRotateSpeed =
        ((_characterSettings->jumpPower - 1.0f) * BAR_ROTATE_JUMP_POWER_SHARE + 1.0f) * BAR_ROTATE_SPEED;
    const bool frontflip = _characterSettings->flipType == FlipType::Frontflip;
    _fromFlipTransition = frontflip ? 1 : 0;
    _characterAnimator->SetInteger("FromFlipTransition", _fromFlipTransition);
    if (_jumpSettings.jumpType == CharacterJumpType::HorizontalBar)
        _characterAnimator->SetInteger("JumpPrepareStep", 1);
    else
        _characterAnimator->SetInteger("JumpPrepareStep", frontflip ? 2 : 1);
    _timer = 0.0f;
    _prepareStep = 1;
}

void Character::PrepareRotateStandard(float deltaTime) {
    // The growth compounds, so the lean starts slowly and ends fast: with short frames the factor
    // goes from 1.1 to about 51 over the full 1.28 s of LEAN_TIME (1.1 * e^3.84). An early release
    // thus leaves a much smaller tilt.
    _prepareRotateSpeedFactor += _prepareRotateSpeedFactor * PREPARE_ROTATE_SPEED_GROWTH * deltaTime;
    _mainPelvisTransform->RotateAround(_jumpSettings.startPosition, _jumpSideDirection,
                                       _prepareRotateSpeedFactor * STANDARD_LEAN_SPEED * deltaTime);
}

void Character::PrepareRotateFromHands(float deltaTime) {
    // Same compounding growth as the standing lean but with a lower base speed, and it starts in
    // step 1 because a handstand has no crouch.
    _prepareRotateSpeedFactor += _prepareRotateSpeedFactor * PREPARE_ROTATE_SPEED_GROWTH * deltaTime;
    _mainPelvisTransform->RotateAround(_jumpSettings.startPosition, _jumpSideDirection,
                                       _prepareRotateSpeedFactor * HANDSTAND_LEAN_SPEED * deltaTime);
}

void Character::PrepareRotateHorizontalBar(float deltaTime) {
    const float z = _mainPelvisTransform->localEulerAngles().z;
    const bool front = _characterSettings->lookDirection == LookDirection::Front;
    // The two windows of a look direction do not overlap, so one frame can pass at most one of the
    // checks below. The animator step alternates between 1 and 2 as the swing goes round, and
    // _horizontalBarRotateStep keeps each change from repeating inside its window.
    const bool inStep0Window = front ? (z > 5.0f && z < 100.0f) : (z > 130.0f && z < 200.0f);
    const bool inStep1Window = front ? (z > 200.0f && z < 330.0f) : (z > 270.0f && z < 350.0f);
    if (_horizontalBarRotateStep == 0 && inStep0Window) {
        _characterAnimator->SetInteger("JumpPrepareStep", 1);
        _horizontalBarRotateStep = 1;
    }
    if (_horizontalBarRotateStep == 1 && inStep1Window) {
        _characterAnimator->SetInteger("JumpPrepareStep", 2);
        _horizontalBarRotateStep = 0;
    }
    _mainPelvisTransform->RotateAround(_jumpSettings.startPosition, _jumpSideDirection,
                                       _horizontalBarRotateSpeed * deltaTime);
}

void Character::Jump() {
    _characterAnimator->SetInteger("JumpPrepareStep", 3);
    _timer = 0.0f;
    // Set here and not in JumpButtonTouch, because PrepareFixedStep also calls Jump when a wait
    // runs out.
    _jumpButtonTouchCount = 2;
    switch (_jumpSettings.jumpType) {
        case CharacterJumpType::Standard:
        case CharacterJumpType::Straight:
            // The impulse follows after the push-off hold (physics step 3).
            _rootTransformPart = _leftFoot;
            // The lean of step 2 has carried the foot away from the point held during the crouch,
            // so the push-off needs a fresh anchor; the old one would snap the body back.
            _rootVec = _leftFoot->position();
            _prepareStep = 3;
            OnJumped.Raise();
            break;
        case CharacterJumpType::FromHands:
            AddJumpImpulse();
            OnJumped.Raise();
            break;
        case CharacterJumpType::HorizontalBar:
            AddJumpImpulse();
            break;
    }
}

void Character::AddJumpImpulse() {
    // Must come before the forces, since a kinematic body does not respond to them.
    _mainRigidbody->SetIsKinematic(false);
    _mainRigidbody->SetInterpolation(RigidbodyInterpolation::Interpolate);

    // Jump power scales the impulse but not the torque, so a stronger jump goes farther without
    // starting with more spin. At power 1.2 a standing push is -55 * 1.2 = -66 along the pelvis's
    // up axis, whose tilt at this moment sets the launch direction.
    const float jp = _characterSettings->jumpPower;
    const bool back = _characterSettings->lookDirection == LookDirection::Back;
    Vector3 impulse(0.0f);
    float torque = JUMP_TORQUE;
    switch (_jumpSettings.jumpType) {
        case CharacterJumpType::Standard:
        case CharacterJumpType::Straight:
            // The pelvis's up axis points to the feet: the push goes the other way.
            impulse = _mainPelvisTransform->up() * STANDARD_JUMP_IMPULSE * jp;
            break;
        case CharacterJumpType::FromHands:
            impulse = _mainPelvisTransform->up() * HANDSTAND_JUMP_IMPULSE * jp;
            break;
        case CharacterJumpType::HorizontalBar:
            impulse = _mainPelvisTransform->right() * (back ? -1.0f : 1.0f) * BAR_JUMP_IMPULSE * jp;
            // Bar starts get the torque of 10, except a frontflip with the Back look, which keeps
            // 5.
            if (!(back && _characterSettings->flipType == FlipType::Frontflip)) torque = BAR_JUMP_TORQUE;
            break;
    }
    _mainRigidbody->AddForce(impulse, ForceMode::Impulse);
    _mainRigidbody->AddTorque(_flipSideDirection * torque, ForceMode::Impulse);
    _timer = 0.0f;
    _prepareStep = 4;
}

void Character::StartFlight() {
    // No case in PrepareFixedStep matches 5, and the change to Fly below sends later physics steps
    // to FlightFixedStep instead.
    _prepareStep = 5;
    _timer = 0.0f;
    SetJumpTransformPartsTriggerState(false);
    _jumpState = JumpState::Fly;
    // A trick number stored before flight is started now, after the state has become Fly. Zero
    // means none was stored.
    if (_numberTrickAfterJump > 0) DoTrick(_numberTrickAfterJump);
}

void Character::LandingHoldRoot() {
    // Pins the anchor part by moving the whole body: the pelvis is shifted by however far the part
    // has drifted. A foot at y 0.02 with its anchor at y 0 gives a shift of -0.02.
    const Vector3 p = _rootTransformPart->position();
    if (math::Equal(p, _rootVec)) return;
    _mainPelvisTransform->Translate(_rootVec - p);
}

bool Character::Wait(float limit, float h) {
    // The timer is tested before it is advanced, so the call that reaches the limit still returns
    // false. With h = 0.02 and a limit of 0.13, seven calls bring it to 0.14 and the eighth
    // returns true. The timer is not cleared here; whoever starts the next wait must do that.
    if (_timer < limit) {
        _timer += h;
        return false;
    }
    return true;
}

void Character::PrepareFixedStep(float h) {
    const CharacterJumpType kind = _jumpSettings.jumpType;
    switch (_prepareStep) {
        case 1:
            // The bar has no branch here: it keeps swinging in step 1 until the button is
            // released.
            if (IsStanding(kind)) {
                if (Wait(CROUCH_TIME, h)) {
                    // Without this the lean would begin with the crouch's 0.65 s already counted
                    // against its 1.28 s.
                    _timer = 0.0f;
                    _prepareStep = 2;
                }
            } else if (kind == CharacterJumpType::FromHands) {
                if (Wait(HANDSTAND_LEAN_TIME, h)) Jump();
            }
            break;
        case 2:
            // Straight waits for the release.
            if (kind == CharacterJumpType::Standard && Wait(LEAN_TIME, h)) Jump();
            break;
        case 3:
            if (!IsStanding(kind)) break;
            if (_timer < PUSH_OFF_TIME) {
                _timer += h;
                LandingHoldRoot();
            } else {
                // One last correction, so that the impulse is applied with the foot on its anchor.
                LandingHoldRoot();
                AddJumpImpulse();
            }
            break;
        case 4:
            // The jump parts stay triggers for this short time after the impulse, so the body can
            // get clear of what it started from before they turn solid.
            if (Wait(kind == CharacterJumpType::HorizontalBar ? BAR_PASS_THROUGH_TIME : PASS_THROUGH_TIME, h))
                StartFlight();
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Engine callbacks

void Character::FixedUpdate() {
    if (!_isInit) return;
    const float h = Time::deltaTime();
    switch (_jumpState) {
        case JumpState::Prepare: PrepareFixedStep(h); break;
        case JumpState::Fly: FlightFixedStep(h); break;
        case JumpState::Ended: break;
    }
}

void Character::Update() {
    if (!_isInit) return;
    const float dt = Time::deltaTime();
    switch (_jumpState) {
        case JumpState::Prepare: {
            const CharacterJumpType kind = _jumpSettings.jumpType;
            // Straight is left out on purpose of the step check: in step 2 it neither leans nor
            // times out.
            if (_prepareStep == 2 && kind == CharacterJumpType::Standard)
                PrepareRotateStandard(dt);
            else if (_prepareStep == 1 && kind == CharacterJumpType::HorizontalBar)
                PrepareRotateHorizontalBar(dt);
            else if (_prepareStep == 1 && kind == CharacterJumpType::FromHands)
                PrepareRotateFromHands(dt);
            break;
        }
        case JumpState::Fly: CountFlips(); break;
        case JumpState::Ended:
            if (_isSuccessfulLanding) LandingRotate(dt);
            break;
    }
}

void Character::LateUpdate() {
    if (!_isInit) return;
    switch (_jumpState) {
        case JumpState::Prepare:
            // Runs after Update, so it corrects the foot once the frame's movement is done. Step 2
            // is left out because the lean swings the whole body, foot included, about the start
            // point, and pinning the foot would work against it.
            if ((_prepareStep == 1 || _prepareStep == 3) && IsStanding(_jumpSettings.jumpType)) LandingHoldRoot();
            break;
        case JumpState::Fly: break;
        case JumpState::Ended:
            // LandingRotate turns the body in Update, and this then brings the anchor part back to
            // its point in the same frame.
            if (_isSuccessfulLanding) LandingHoldRoot();
            break;
    }
}

}  // namespace salto
