#pragma once
// The jumping character. The level side places it at a jump's start (StartJump), the jump button
// winds it up and launches it (JumpButtonTouch), the trick buttons change its spin in the air
// (DoTrick / FromTrickToFly), and its collision listener ends the jump standing (JumpSuccessful) or
// in the ragdoll (JumpFailed).
//
// During the wind-up the main rigid body is kinematic and the character moves its pelvis itself;
// from the take-off on, physics moves it. Timers advance in physics steps, rotations with the frame
// time, both in game time, so slow motion stretches everything alike.
//
// Sources: Character.cpp (set-up, placement, wind-up, take-off, dispatch), CharacterFlight.cpp
// (tricks, twists, side flips, flip counter), CharacterLanding.cpp (landing, fall, coin, bounce).
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/core/CharacterSettings.h"
#include "game/core/JumpEnums.h"
#include "game/core/JumpEvents.h"
#include "game/core/JumpResult.h"
#include "game/core/JumpSettings.h"

namespace salto {

class Animator;
class CharacterBoneController;
class Collider;
class CollisionController;
class RagdollController;
class Rigidbody;

class Character : public Component {
public:
    // ---- wind-up and take-off ----
    // Physics-step waits of the wind-up, in seconds of game time.
    static constexpr float CROUCH_TIME = 0.65f;
    static constexpr float LEAN_TIME = 1.28f;
    static constexpr float HANDSTAND_LEAN_TIME = 1.6f;
    static constexpr float PUSH_OFF_TIME = 0.11f;
    static constexpr float PASS_THROUGH_TIME = 0.13f;
    static constexpr float BAR_PASS_THROUGH_TIME = 0.17f;
    static constexpr float PREPARE_ROTATE_SPEED_FACTOR_START = 1.1f;
    static constexpr float PREPARE_ROTATE_SPEED_GROWTH = 3.0f;
    static constexpr float STANDARD_LEAN_SPEED = 5.0f;
    static constexpr float HANDSTAND_LEAN_SPEED = 1.7f;
    static constexpr float BAR_ROTATE_SPEED = 210.0f;
    static constexpr float BAR_ROTATE_JUMP_POWER_SHARE = 0.6f;
    static constexpr float STANDARD_JUMP_IMPULSE = -55.0f;
    static constexpr float HANDSTAND_JUMP_IMPULSE = 30.0f;
    static constexpr float BAR_JUMP_IMPULSE = 52.0f;
    static constexpr float JUMP_TORQUE = 5.0f;
    static constexpr float BAR_JUMP_TORQUE = 10.0f;

    // ---- flight ----
    // The flip counter only counts while the pelvis is closer than this to the foot along x.
    static constexpr float FLIP_COUNT_RANGE_X = 2.0f;
    static constexpr float SIDE_FLIP_TURN_SPEED = 350.0f;
    static constexpr float TWIST_TURN_SPEED_7 = 450.0f;
    static constexpr float TWIST_TURN_SPEED_8 = 700.0f;
    static constexpr float SIDE_FLIP_RELEASE_FACTOR = 0.375f;

    // ---- start pose ----
    // The highest point of the figure above its start position before the take-off, and the height
    // of the pelvis above the start at that moment: standing its head, on the hands its feet, and on
    // the bar its feet as the swing carries them over the bar. Measured from the wind-up poses; the
    // level camera frames a start by them.
    struct StartReach {
        float top;
        float pelvis;
    };
    static StartReach StartReachFor(CharacterJumpType type);

    // ---- landing ----
    static constexpr float POSTURE_TOLERANCE = 0.14f;
    static constexpr float POSTURE_TOLERANCE_TRICK_1 = 0.17f;
    static constexpr float LANDING_POINT_LIFT = 0.03f;
    // Foot extent from the planted point along x: the long side and the short side.
    static constexpr float FOOT_EXTENT_LONG = 0.45f;
    static constexpr float FOOT_EXTENT_SHORT = 0.13f;
    static constexpr float LANDING_ROTATION_SPEED = 3.0f;
    static constexpr float BOUNCE_IMPULSE = 62.0f;

    // Spin factor, turn about the long axis and release damping of a trick number.
    struct TrickSpec {
        float spinFactor;
        bool sideFlip;
        bool twist;
        float turnSpeed;      // degrees per second, for side flips and twists
        bool dampOnRelease;   // the side flip damps itself instead
        float releaseFactor;
    };
    static TrickSpec Trick(int trickNumber);

    // Placement of the character object at a jump's start, relative to the start point.
    struct Placement {
        Vector3 offset;       // dx, dy, 0
        Vector3 eulerAngles;  // degrees
        float sideSign;       // z of _jumpSideDirection
        JumpDirection facing;
    };
    static Placement PlacementFor(CharacterJumpType jumpType, JumpDirection direction, LookDirection look);
    // z of _flipSideDirection.
    static float FlipSideFor(CharacterJumpType jumpType, JumpDirection direction, LookDirection look, FlipType flip);

    // ---- events ----
    JumpSuccessfulDelegate JumpSuccessful;
    LandingFailedDelegate JumpFailed;
    NoArgumentEvent OnCoinCollected;
    // Raised at take-off, except from the horizontal bar.
    NoArgumentEvent OnJumped;

    // ---- calls of the level side ----
    // Once; the settings are kept by reference and read at each use.
    void Init(CharacterSettings& characterSettings);
    void StartJump(JumpSettings jumpSettings);
    void UpdateFlipSideDirection();
    // The first press of the jump button, and its release.
    void JumpButtonTouch();
    void DoTrick(int trickNumber);
    void FromTrickToFly();
    void DisableAnimator();
    Transform* GetMainPelvisTransform() const { return _mainPelvisTransform; }
    Transform* GetRagdollPelvisTransform() const { return _ragdollPelvisTransform; }
    void TranslateToStartPosition();

    // ---- readable state ----
    JumpState jumpState() const { return _jumpState; }
    bool isInit() const { return _isInit; }
    int prepareStep() const { return _prepareStep; }
    int jumpButtonTouchCount() const { return _jumpButtonTouchCount; }
    float timer() const { return _timer; }
    const JumpSettings& jumpSettings() const { return _jumpSettings; }
    const Vector3& jumpSideDirection() const { return _jumpSideDirection; }
    const Vector3& flipSideDirection() const { return _flipSideDirection; }
    const Vector3& twistDirection() const { return _twistDirection; }
    JumpDirection globalLookDirection() const { return _globalLookDirection; }
    float prepareRotateSpeedFactor() const { return _prepareRotateSpeedFactor; }
    float horizontalBarRotateSpeed() const { return _horizontalBarRotateSpeed; }
    int horizontalBarRotateStep() const { return _horizontalBarRotateStep; }
    const Vector3& rootVec() const { return _rootVec; }
    Transform* rootTransformPart() const { return _rootTransformPart; }
    const Vector3& forceVector() const { return _forceVector; }
    int numberTrickAfterJump() const { return _numberTrickAfterJump; }
    int numberTrickAfterTwist() const { return _numberTrickAfterTwist; }
    float currentTrick() const { return _currentTrick; }
    bool inTwist() const { return _inTwist; }
    bool isSideFlip() const { return _isSideFlip; }
    int sideFlipStep() const { return _sideFlipStep; }
    bool exitFromTwist() const { return _exitFromTwist; }
    float currentTwistAngle() const { return _currentTwistAngle; }
    float currentTwistSpeed() const { return _currentTwistSpeed; }
    int fromFlipTransition() const { return _fromFlipTransition; }
    const JumpResult& jumpResult() const { return _jumpResult; }
    bool isSuccessfulLanding() const { return _isSuccessfulLanding; }
    const Quaternion& landingQuaternion() const { return _landingQuaternion; }
    bool bounceForceAdded() const { return _bounceForceAdded; }
    bool flipCalculated() const { return _flipCalculated; }

    Animator* characterAnimator() const { return _characterAnimator; }
    Rigidbody* mainRigidbody() const { return _mainRigidbody; }
    Object* mesh() const { return _mesh; }
    Object* ragdollObject() const { return _ragdollObject; }
    CollisionController* collisionController() const { return _collisionController; }
    Transform* bodyMidTransform() const { return _bodyMidTransform; }
    Transform* leftFoot() const { return _leftFoot; }
    Transform* leftFingers() const { return _leftFingers; }
    Transform* rightFoot() const { return _rightFoot; }
    Transform* rightFingers() const { return _rightFingers; }
    const std::vector<Collider*>& jumpTransformPart() const { return _jumpTransformPart; }

    // ---- engine ----
    void Reflect(Reflector& r) override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

private:
    // Character.cpp
    void Reset();
    void SetJumpTransformPartsTriggerState(bool newState);
    void UpdateTwistDirection();
    void PrepareRotateStandard(float deltaTime);
    void PrepareRotateFromHands(float deltaTime);
    void PrepareRotateHorizontalBar(float deltaTime);
    void PrepareFixedStep(float h);
    // "wait X": true once the timer has reached X, else advances it by h.
    bool Wait(float limit, float h);
    void LandingHoldRoot();
    void Jump();
    void AddJumpImpulse();
    void StartFlight();
    void DisableMesh();
    void EnableMesh();
    void PlayStartState();

    // CharacterFlight.cpp
    void FlightFixedStep(float h);
    void TwistStep(float h);
    void SideFlipStep(float h);
    void RotatePelvisAboutTwistAxis(float degrees);
    void ToggleFromFlipTransition();
    void FlipGlobalLookDirection();
    void CountFlips();

    // CharacterLanding.cpp
    void _collisionController_OnLanding(Collider* collisionCollider, Vector3 collisionPoint, FootSide footSide);
    void _collisionController_OnFall();
    void _collisionController_OnCoinCollected();
    void _collisionController_OnCollisionWithBounceWall();
    void SuccessfulLanding(float landingPointY, FootSide footSide);
    void LandingFailed();
    void LandingRotate(float deltaTime);

    // ---- references set with the model ----
    Animator* _characterAnimator = nullptr;
    Rigidbody* _mainRigidbody = nullptr;
    Object* _mesh = nullptr;
    CollisionController* _collisionController = nullptr;
    RagdollController* _ragdollController = nullptr;
    CharacterBoneController* _characterBoneController = nullptr;
    Object* _ragdollObject = nullptr;
    Transform* _mainPelvisTransform = nullptr;
    Transform* _bodyMidTransform = nullptr;
    Transform* _ragdollPelvisTransform = nullptr;
    Transform* _leftFoot = nullptr;
    Transform* _leftFingers = nullptr;
    Transform* _rightFoot = nullptr;
    Transform* _rightFingers = nullptr;
    // Pass-through during the wind-up, solid from the start of flight.
    std::vector<Collider*> _jumpTransformPart;

    // ---- jump state ----
    JumpSettings _jumpSettings;
    CharacterSettings* _characterSettings = nullptr;
    JumpState _jumpState = JumpState::Prepare;
    bool _isInit = false;
    int _prepareStep = 0;
    int _jumpButtonTouchCount = 0;
    Vector3 _jumpSideDirection{0.0f};
    Vector3 _flipSideDirection{0.0f};
    float _prepareRotateSpeedFactor = 0.0f;
    float _timer = 0.0f;
    Vector3 _rootVec{0.0f};
    int _numberTrickAfterJump = 0;
    bool _inTwist = false;
    bool _isSideFlip = false;
    int _sideFlipStep = 0;
    Vector3 _twistDirection{0.0f, 1.0f, 0.0f};
    bool _exitFromTwist = false;
    float _currentTwistAngle = 0.0f;
    int _numberTrickAfterTwist = 0;
    JumpDirection _globalLookDirection = JumpDirection::Left;
    Vector3 _forceVector{0.0f};
    bool _isSuccessfulLanding = false;
    Quaternion _landingQuaternion{1.0f, 0.0f, 0.0f, 0.0f};
    bool _bounceForceAdded = false;
    Vector3 _obstacleBounceDirection{0.0f, 1.0f, 0.0f};
    JumpResult _jumpResult;
    bool _flipCalculated = false;
    int _horizontalBarRotateStep = 0;
    int _fromFlipTransition = 0;
    float _currentTwistSpeed = 0.0f;
    float _currentTrick = 0.0f;
    float _horizontalBarRotateSpeed = 0.0f;
    Transform* _rootTransformPart = nullptr;
};

}  // namespace salto
