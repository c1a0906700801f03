/*
 * Keeps a box's local centre and size, reports each setter's change through GeometryChanged, and
 * hands out both values unscaled as a ColliderGeometry.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"

namespace salto {

SALTO_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::SetCenter(const Vector3& c) {
    _center = c;
    GeometryChanged();
}

void BoxCollider::SetSize(const Vector3& s) {
    _size = glm::max(s, Vector3(0));
    GeometryChanged();
}

ColliderGeometry BoxCollider::geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Box;
    g.center = _center;
    g.size = _size;
    return g;
}

void BoxCollider::Reflect(Reflector& r) {
    Collider::Reflect(r);
    r.Field("center", _center);
    r.Field("size", _size);
    // Reflect reaches the field without SetSize's clamp to zero, so the range is checked here.
    r.Check(_size.x >= 0 && _size.y >= 0 && _size.z >= 0, "size", "must not be negative");
}

}  // namespace salto
