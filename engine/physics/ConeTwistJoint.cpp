/*
 * Keeps the swing axis and three spans in degrees, and reports each change through Joint::Changed
 * so that a built joint is rebuilt; PhysicsWorld converts to radians then.
 */
#include "engine/physics/ConeTwistJoint.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"

namespace salto {

SALTO_REGISTER_COMPONENT(ConeTwistJoint);

// Need not be perpendicular to the main axis: the build drops the part along it.
void ConeTwistJoint::SetSwingAxis(const Vector3& a) {
    _swingAxis = a;
    Changed();
}

// Callers keep to [0, 180] themselves, since the range is tested in Reflect.
void ConeTwistJoint::SetLimits(float swingSpan1, float swingSpan2, float twistSpan) {
    _swingSpan1 = swingSpan1;
    _swingSpan2 = swingSpan2;
    _twistSpan = twistSpan;
    Changed();
}

void ConeTwistJoint::Reflect(Reflector& r) {
    Joint::Reflect(r);
    r.Field("swingAxis", _swingAxis);
    r.Field("swingSpan1", _swingSpan1);
    r.Check(_swingSpan1 >= 0 && _swingSpan1 <= 180, "swingSpan1", "must lie in [0, 180] degrees");
    r.Field("swingSpan2", _swingSpan2);
    r.Check(_swingSpan2 >= 0 && _swingSpan2 <= 180, "swingSpan2", "must lie in [0, 180] degrees");
    r.Field("twistSpan", _twistSpan);
    r.Check(_twistSpan >= 0 && _twistSpan <= 180, "twistSpan", "must lie in [0, 180] degrees");
}

}  // namespace salto
