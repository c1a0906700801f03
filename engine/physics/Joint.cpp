/*
 * Keeps the settings shared by the joints and registers them with PhysicsWorld while enabled.
 * Setters store first and then call Changed, which drops the constraint; the world rebuilds it
 * from the stored fields at its next sync.
 */
#include "engine/physics/Joint.h"

#include <cmath>

#include "engine/assets/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace salto {

void Joint::Reflect(Reflector& r) {
    r.Field("connectedBody", _connectedBody);
    r.Field("anchor", _anchor);
    r.Field("axis", _axis);
    r.Check(glm::dot(_axis, _axis) > 0, "axis", "must not be zero");
    // Giving the connected anchor turns its automatic placement off.
    Vector3 connected(NAN);
    r.Field("connectedAnchor", connected);
    // Still NaN means no anchor was read, so automatic placement stays on.
    if (!std::isnan(connected.x)) {
        _connectedAnchor = connected;
        _autoConfigureConnectedAnchor = false;
    }
    r.Field("enableCollision", _enableCollision);
}

void Joint::OnEnable() {
    _world = runtime().GetSystem<PhysicsWorld>();
    if (_world) _world->AddJoint(*this);
}

void Joint::OnDisable() {
    // The world's destructor clears _world, so a joint disabled after that skips the call.
    if (_world) _world->RemoveJoint(*this);
    _world = nullptr;
}

// Does nothing before the joint is registered. Otherwise the rest frames are forgotten too, so the
// bodies' pose at the rebuild becomes the new rest pose.
void Joint::Changed() {
    if (_world && _record) _world->JointChanged(*this);
}

void Joint::SetConnectedBody(Rigidbody* b) {
    _connectedBody = b;
    Changed();
}
void Joint::SetAnchor(const Vector3& a) {
    _anchor = a;
    Changed();
}
void Joint::SetAxis(const Vector3& a) {
    _axis = a;
    Changed();
}
void Joint::SetConnectedAnchor(const Vector3& a) {
    _connectedAnchor = a;
    _autoConfigureConnectedAnchor = false;
    Changed();
}
void Joint::SetEnableCollision(bool e) {
    _enableCollision = e;
    Changed();
}

}  // namespace salto
