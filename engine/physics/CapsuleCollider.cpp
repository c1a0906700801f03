/*
 * Holds a capsule's local dimensions, clamps them in the setters and packs them into a
 * ColliderGeometry. Each setter ends in GeometryChanged, so changing several values notifies once
 * per value.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"

namespace salto {

SALTO_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::SetCenter(const Vector3& c) {
    _center = c;
    GeometryChanged();
}

void CapsuleCollider::SetRadius(float r) {
    _radius = std::max(r, 0.0f);
    GeometryChanged();
}

void CapsuleCollider::SetHeight(float h) {
    _height = std::max(h, 0.0f);
    GeometryChanged();
}

void CapsuleCollider::SetDirection(int d) {
    // Out-of-range axes go to the nearest valid one: 5 becomes 2 (z).
    _direction = std::clamp(d, 0, 2);
    GeometryChanged();
}

ColliderGeometry CapsuleCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Capsule;
    g.center = _center;
    g.radius = _radius;
    g.height = _height;
    g.direction = _direction;
    return g;
}

// Fields are passed directly, not through the clamping setters, so each range is checked after its
// field.
void CapsuleCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("center", _center);
    r.Field("radius", _radius);
    r.Check(_radius >= 0, "radius", "must not be negative");
    r.Field("height", _height);
    r.Check(_height >= 0, "height", "must not be negative");
    r.Field("direction", _direction);
    r.Check(_direction >= 0 && _direction <= 2, "direction", "must be 0 (x), 1 (y) or 2 (z)");
}

}  // namespace salto
