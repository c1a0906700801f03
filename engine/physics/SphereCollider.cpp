/*
 * Stores a sphere's centre and radius, reports each change made through a setter with
 * GeometryChanged, and describes the shape on request as a ColliderGeometry.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"

namespace salto {

SALTO_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::SetCenter(const Vector3& c) {
    _center = c;
    GeometryChanged();
}

void SphereCollider::SetRadius(float r) {
    _radius = std::max(r, 0.0f);
    GeometryChanged();
}

ColliderGeometry SphereCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Sphere;
    g.center = _center;
    g.radius = _radius;
    return g;
}

void SphereCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("center", _center);
    r.Field("radius", _radius);
    // Loaded data with a negative radius fails this check, whereas SetRadius quietly raises it to
    // 0.
    r.Check(_radius >= 0, "radius", "must not be negative");
}

}  // namespace salto
