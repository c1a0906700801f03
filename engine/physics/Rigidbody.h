#pragma once
// A rigid body: the compound of the colliders in its object's subtree (not below a nested body).
// Dynamic bodies write their pose back to the object after each physics step; kinematic bodies
// follow their object; a pose set by code on a dynamic body teleports it at the next step and keeps
// its velocities. Bodies never sleep.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision.h"

namespace salto {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
}

enum class ForceMode {
    Force = 0,           // newtons (newton metres), spread over the next step
    Acceleration = 1,    // like Force, ignoring mass
    Impulse = 2,         // instantaneous change of momentum: dv = J / m, dw = I^-1 L
    VelocityChange = 3,  // instantaneous change of velocity, ignoring mass
};

enum class RigidbodyInterpolation { None = 0, Interpolate = 1 };

// How a dynamic body meets what it hits at speed. Discrete: one collision test per physics step, so a
// small fast part may sink into what it hits by up to its travel in that step before it is pushed
// out. Continuous: before a step in which a point of the body would travel more than
// PhysicsWorld::CONTINUOUS_TRAVEL, each of its shapes is swept along the way, and if one would meet a
// static collider, the body is slowed at that point to arrive there. Meant for small fast parts
// (ragdoll limbs); moving scenery is not swept against.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1 };

// Freezes world axes; values combine as bit flags.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

class Rigidbody : public Component {
public:
    float mass() const { return _mass; }
    void SetMass(float m);
    float drag() const { return _drag; }
    void SetDrag(float d);
    float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float d);
    bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool g);
    float maxAngularVelocity() const { return _maxAngularVelocity; }  // radians per second
    void SetMaxAngularVelocity(float w);

    // Switchable at any time. A kinematic body has no velocity of its own and ignores forces; turning
    // it dynamic keeps its pose and starts it at rest.
    bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool kinematic);

    RigidbodyInterpolation interpolation() const { return _interpolation; }
    void SetInterpolation(RigidbodyInterpolation i);
    RigidbodyConstraints constraints() const { return _constraints; }
    void SetConstraints(RigidbodyConstraints c);
    CollisionDetectionMode collisionDetectionMode() const { return _collisionDetectionMode; }
    void SetCollisionDetectionMode(CollisionDetectionMode m) { _collisionDetectionMode = m; }

    // Centre of mass in the object's local space; computed from the solid colliders unless set.
    Vector3 centerOfMass() const;
    void SetCenterOfMass(const Vector3& local);
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    // Principal moments (kg m^2) and the rotation of their axes relative to the object; computed from
    // the solid colliders (uniform density) unless set.
    Vector3 inertiaTensor() const;
    Quaternion inertiaTensorRotation() const;
    void SetInertiaTensor(const Vector3& principalMoments);
    void SetInertiaTensorRotation(const Quaternion& q);
    void ResetInertiaTensor();

    // World space; angular in radians per second.
    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);

    // Where the body's solid colliders, at its object's present pose, reach into static scenery
    // (PhysicsWorld::StaticOverlaps); empty while the body is not in a world.
    void StaticOverlaps(std::vector<ContactPoint>& out) const;

    // The object's pose as physics last placed it, and the pose to draw with interpolation on: the
    // last two physics poses blended by Time::interpolation() (the current pose with it off, or after
    // code moved the object).
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 interpolatedPosition() const;
    Quaternion interpolatedRotation() const;
    // The world transform that carries the body's current pose onto its interpolated pose; a renderer
    // premultiplies it onto the world matrices of the body's subtree. Identity without interpolation.
    Matrix4 interpolationOffset() const;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void MassPropertiesChanged();

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    float _maxAngularVelocity = 50.0f;
    bool _isKinematic = false;
    RigidbodyInterpolation _interpolation = RigidbodyInterpolation::None;
    RigidbodyConstraints _constraints = RigidbodyConstraints::None;
    CollisionDetectionMode _collisionDetectionMode = CollisionDetectionMode::Discrete;
    bool _automaticCenterOfMass = true;
    Vector3 _centerOfMass{0};
    bool _automaticInertiaTensor = true;
    Vector3 _inertiaTensor{1};
    Quaternion _inertiaTensorRotation{1, 0, 0, 0};

    PhysicsWorld* _world = nullptr;
    detail::BodyRecord* _record = nullptr;
};

}  // namespace salto
