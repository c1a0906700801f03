/*
 * Reads a hinge's angle range and checks each end, then their order.
 */
#include "engine/physics/JointLimits.h"

#include "engine/assets/Reflect.h"

namespace salto {

void JointLimits::Reflect(Reflector& r) {
    r.Field("min", min);
    r.Field("max", max);
    r.Check(min >= -180 && min <= 180, "min", "must lie in [-180, 180] degrees");
    r.Check(max >= -180 && max <= 180, "max", "must lie in [-180, 180] degrees");
    // Equal ends pass, as the default 0 and 0 do.
    r.Check(min <= max, "max", "must not be less than min");
}

}  // namespace salto
