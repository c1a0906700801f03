/*
 * Holds a hinge's limits and reads its angle back from the live Bullet constraint.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/physics/PhysicsInternal.h"

namespace salto {

SALTO_REGISTER_COMPONENT(HingeJoint);

void HingeJoint::SetUseLimits(bool u) {
    _useLimits = u;
    Changed();
}

void HingeJoint::SetLimits(const JointLimits& l) {
    _limits = l;
    Changed();
}

float HingeJoint::angle() const {
    detail::JointRecord* rec = record();
    // A setter on a built joint destroys the constraint at once, so this gives 0 until the world
    // syncs again.
    if (!rec || !rec->constraint) return 0;
    // The cast holds because BuildJoint makes a btHingeConstraint for a HingeJoint.
    return static_cast<btHingeConstraint*>(rec->constraint.get())->getHingeAngle() * math::RAD2DEG;
}

void HingeJoint::Reflect(Reflector& r) {
    Joint::Reflect(r);
    r.Field("useLimits", _useLimits);
    r.Field("limits", _limits);
}

}  // namespace salto
