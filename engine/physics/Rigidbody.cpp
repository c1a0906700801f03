/*
 * Keeps a body's settings in the component and passes them to the physics world, which simulates
 * the body through a Bullet rigid body held in `_record`. OnEnable joins the world and OnDisable
 * leaves it. Between them, most setters store a value, clamped where it has a range, and then
 * report it through MassPropertiesChanged. Getters of mass properties call Sync before reading the
 * record, and without a record they fall back to the stored fields. Velocities and forces go
 * straight to the Bullet body, so they do nothing while there is no record or the body is
 * kinematic.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsInternal.h"

namespace salto {

SALTO_REGISTER_COMPONENT(Rigidbody);

using namespace detail;

void Rigidbody::Reflect(Reflector& r) {
    r.Field("mass", _mass);
    r.Check(_mass > 0, "mass", "must be greater than 0");
    r.Field("drag", _drag);
    r.Check(_drag >= 0, "drag", "must not be negative");
    r.Field("angularDrag", _angularDrag);
    r.Check(_angularDrag >= 0, "angularDrag", "must not be negative");
    r.Field("useGravity", _useGravity);
    r.Field("isKinematic", _isKinematic);
    r.Field("interpolation", _interpolation);
    r.Check(_interpolation == RigidbodyInterpolation::None || _interpolation == RigidbodyInterpolation::Interpolate,
            "interpolation", "must be 0 (none) or 1 (interpolate)");
    r.Field("constraints", _constraints);
    // Masks out the bits of FreezeAll (126) and demands that nothing is left: 6 passes, while 130
    // leaves 128 and is refused.
    r.Check((static_cast<int>(_constraints) & ~static_cast<int>(RigidbodyConstraints::FreezeAll)) == 0, "constraints",
            "has bits other than the freeze flags 2 to 64");
    r.Field("collisionDetectionMode", _collisionDetectionMode);
    r.Check(_collisionDetectionMode == CollisionDetectionMode::Discrete ||
                _collisionDetectionMode == CollisionDetectionMode::Continuous,
            "collisionDetectionMode", "must be 0 (discrete) or 1 (continuous)");
    r.Field("maxAngularVelocity", _maxAngularVelocity);
    r.Check(_maxAngularVelocity >= 0, "maxAngularVelocity", "must not be negative");
    // Giving a centre of mass or an inertia tensor turns its automatic computation off.
    Vector3 com(NAN);
    r.Field("centerOfMass", com);
    // NaN marks a field that was not given, since every real coordinate, zero included, is a valid
    // centre. The inertia fields below use the same marker.
    if (!std::isnan(com.x)) SetCenterOfMass(com);
    Vector3 inertia(NAN);
    r.Field("inertiaTensor", inertia);
    r.Check(std::isnan(inertia.x) || (inertia.x >= 0 && inertia.y >= 0 && inertia.z >= 0), "inertiaTensor",
            "must not be negative");
    if (!std::isnan(inertia.x)) {
        _inertiaTensor = inertia;
        _automaticInertiaTensor = false;
    }
    Quaternion rot(NAN, NAN, NAN, NAN);
    r.Field("inertiaTensorRotation", rot);
    if (!std::isnan(rot.w)) _inertiaTensorRotation = glm::normalize(rot);
}

void Rigidbody::OnEnable() {
    _world = runtime().GetSystem<PhysicsWorld>();
    if (_world) _world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    // Leaves the world before the pointer is dropped, because afterwards nothing here could reach
    // the world to remove the body.
    if (_world) _world->RemoveBody(*this);
    _world = nullptr;
}

void Rigidbody::MassPropertiesChanged() {
    // Before the body is in a world, a setter only stores its value.
    if (_world && _record) _world->BodyChanged(*this);
}

void Rigidbody::SetMass(float m) {
    // Keeps the mass above zero, as Reflect demands of loaded data: SetMass(0) stores 1e-7.
    _mass = std::max(m, 1e-7f);
    MassPropertiesChanged();
}
void Rigidbody::SetDrag(float d) {
    _drag = std::max(d, 0.0f);
    MassPropertiesChanged();
}
void Rigidbody::SetAngularDrag(float d) {
    _angularDrag = std::max(d, 0.0f);
    MassPropertiesChanged();
}
void Rigidbody::SetUseGravity(bool g) {
    if (_useGravity == g) return;
    _useGravity = g;
    MassPropertiesChanged();
}
void Rigidbody::SetMaxAngularVelocity(float w) { _maxAngularVelocity = std::max(w, 0.0f); }

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    MassPropertiesChanged();
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation i) {
    if (_interpolation == i) return;
    _interpolation = i;
    MassPropertiesChanged();
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    _constraints = c;
    MassPropertiesChanged();
}

Vector3 Rigidbody::centerOfMass() const {
    if (!_record) return _centerOfMass;
    // Sync comes before the read, so that the record is up to date with changes reported by the
    // setters.
    _world->impl().Sync();
    return ToGlm(_record->com.getOrigin());
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
    _centerOfMass = local;
    _automaticCenterOfMass = false;
    MassPropertiesChanged();
}

void Rigidbody::ResetCenterOfMass() {
    _automaticCenterOfMass = true;
    MassPropertiesChanged();
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!_record) return transform()->TransformPoint(_centerOfMass);
    _world->impl().Sync();
    // The record's centre of mass is relative to the body's pose, so pose times `com` is its frame
    // in the world, and the origin of that frame is the point.
    return ToGlm((RigidPose(*transform()) * _record->com).getOrigin());
}

Vector3 Rigidbody::inertiaTensor() const {
    if (!_record) return _inertiaTensor;
    _world->impl().Sync();
    return ToGlm(_record->moments);
}

Quaternion Rigidbody::inertiaTensorRotation() const {
    if (!_record) return _inertiaTensorRotation;
    _world->impl().Sync();
    return ToGlm(_record->com.getRotation());
}

void Rigidbody::SetInertiaTensor(const Vector3& principalMoments) {
    // One flag covers both moments and rotation. The computed rotation is therefore copied while
    // the flag is still on; otherwise setting the moments alone would swap it for whatever the
    // field last held, identity by default.
    if (_automaticInertiaTensor) _inertiaTensorRotation = inertiaTensorRotation();
    _inertiaTensor = glm::max(principalMoments, Vector3(0));
    _automaticInertiaTensor = false;
    MassPropertiesChanged();
}

void Rigidbody::SetInertiaTensorRotation(const Quaternion& q) {
    // The mirror case: keeps the computed moments when only the rotation is set, instead of the
    // stored ones, (1, 1, 1) by default.
    if (_automaticInertiaTensor) _inertiaTensor = inertiaTensor();
    _inertiaTensorRotation = glm::normalize(q);
    _automaticInertiaTensor = false;
    MassPropertiesChanged();
}

void Rigidbody::ResetInertiaTensor() {
    _automaticInertiaTensor = true;
    MassPropertiesChanged();
}

void Rigidbody::StaticOverlaps(std::vector<ContactPoint>& out) const {
    // Emptied first, so a reused vector holds no old contacts when the body is not in a world.
    out.clear();
    if (_world && _record) _world->StaticOverlaps(*this, out);
}

Vector3 Rigidbody::velocity() const {
    if (!_record || _record->kinematic) return Vector3(0);
    return ToGlm(_record->rb->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vector3& v) {
    if (!_record || _record->kinematic) return;
    btRigidBody& rb = *_record->rb;
    // The factor scales each world axis: (3, 4, 5) with a factor of (1, 0, 1) becomes (3, 0, 5),
    // so a blocked axis gains no speed.
    rb.setLinearVelocity(ToBt(v) * rb.getLinearFactor());
    rb.activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    if (!_record || _record->kinematic) return Vector3(0);
    return ToGlm(_record->rb->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
    if (!_record || _record->kinematic) return;
    btRigidBody& rb = *_record->rb;
    rb.setAngularVelocity(ToBt(w) * rb.getAngularFactor());
    rb.activate(true);
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
    if (!_record || _record->kinematic) return Vector3(0);
    PhysicsWorld::Impl& w = _world->impl();
    w.Sync();
    w.SyncBodyPose(*_record);
    const btRigidBody& rb = *_record->rb;
    // Bullet wants the offset from the centre of mass in world axes and returns v + w x r. At rest
    // but turning at (0, 2, 0), a point at offset (1, 0, 0) moves at (0, 0, -2).
    return ToGlm(rb.getVelocityInLocalPoint(ToBt(worldPoint) - rb.getCenterOfMassPosition()));
}

namespace {
// The body ready for a force: structure current, pose as code last left it. Null when forces do
// nothing (no world, kinematic).
btRigidBody* ForceTarget(PhysicsWorld* world, BodyRecord* record) {
    if (!world || !record) return nullptr;
    PhysicsWorld::Impl& w = world->impl();
    w.Sync();
    // Tested only after Sync, so that it sees the record as Sync leaves it.
    if (record->kinematic) return nullptr;
    w.SyncBodyPose(*record);
    record->rb->activate(true);
    return record->rb.get();
}
}  // namespace

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    btRigidBody* rb = ForceTarget(_world, _record);
    if (!rb) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: rb->applyCentralForce(f); break;
        // Bullet divides by the mass, so multiplying by it first cancels it: 3 m/s^2 on a mass of
        // 2 is applied as a force of 6.
        case ForceMode::Acceleration: rb->applyCentralForce(f * _mass); break;
        case ForceMode::Impulse: rb->applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: rb->applyCentralImpulse(f * _mass); break;
    }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    btRigidBody* rb = ForceTarget(_world, _record);
    if (!rb) return;
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: rb->applyTorque(t); break;
        case ForceMode::Acceleration: {
            const btMatrix3x3& R = rb->getWorldTransform().getBasis();
            const btVector3& m = _record->moments;
            // The moments lie along the body's principal axes, so R * diag(m) * R^T turns them
            // into the world inertia tensor. Unrotated with moments (1, 2, 3), an acceleration of
            // (0, 5, 0) needs a torque of (0, 10, 0).
            btMatrix3x3 I = R * btMatrix3x3(m.x(), 0, 0, 0, m.y(), 0, 0, 0, m.z()) * R.transpose();
            rb->applyTorque(I * t);
            break;
        }
        case ForceMode::Impulse: rb->applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            // Sets the velocity directly, so inertia plays no part; the angular factor must be
            // applied by hand here.
            rb->setAngularVelocity(rb->getAngularVelocity() + t * rb->getAngularFactor());
            break;
    }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
    btRigidBody* rb = ForceTarget(_world, _record);
    if (!rb) return;
    const btVector3 f = ToBt(force);
    // The lever arm starts at the centre of mass, so a push exactly there causes no turning.
    const btVector3 rel = ToBt(worldPoint) - rb->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force: rb->applyForce(f, rel); break;
        case ForceMode::Acceleration: rb->applyForce(f * _mass, rel); break;
        case ForceMode::Impulse: rb->applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: rb->applyImpulse(f * _mass, rel); break;
    }
}

Vector3 Rigidbody::position() const { return transform()->position(); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }

namespace {
// The stamps differ once code has moved the object since physics placed it; blending would then
// draw it back towards poses it has left.
bool Interpolating(const Rigidbody& r, const BodyRecord* rec) {
    return rec && r.interpolation() == RigidbodyInterpolation::Interpolate && !rec->kinematic &&
           r.transform()->changeStamp() == rec->stamp;
}
}  // namespace

Vector3 Rigidbody::interpolatedPosition() const {
    if (!Interpolating(*this, _record)) return position();
    return math::Lerp(_record->prevPos, _record->curPos, Time::interpolation());
}

Quaternion Rigidbody::interpolatedRotation() const {
    if (!Interpolating(*this, _record)) return rotation();
    return math::Slerp(_record->prevRot, _record->curRot, Time::interpolation());
}

Matrix4 Rigidbody::interpolationOffset() const {
    if (!Interpolating(*this, _record)) return Matrix4(1);
    const Vector3 p = position(), ip = interpolatedPosition();
    const Quaternion q = rotation(), iq = interpolatedRotation();
    // x -> ip + iq * q^-1 * (x - p)
    Matrix4 turn = glm::mat4_cast(glm::normalize(iq * glm::inverse(q)));
    // Read from right to left: moves the current position to the origin, turns, then moves to the
    // interpolated position. With equal rotations, p = (2, 0, 0) and ip = (1.5, 0, 0), a point at
    // (3, 0, 0) lands on (2.5, 0, 0).
    return glm::translate(Matrix4(1), ip) * turn * glm::translate(Matrix4(1), -p);
}

}  // namespace salto
