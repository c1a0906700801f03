/*
 * Ties a collider to the physics world while it is enabled and works out its world-space box.
 * OnEnable looks up the world and registers; OnDisable unregisters and drops the pointer. In
 * between, shape and trigger changes are forwarded through GeometryChanged. Bounds are computed
 * afresh from geometry() and the transform at each call.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/assets/Reflect.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace salto {

void Collider::Reflect(Reflector& r) { r.Field("isTrigger", _isTrigger); }

void Collider::OnEnable() {
    // Without a PhysicsWorld this stays null, and the other methods that use it do nothing.
    _world = runtime().GetSystem<PhysicsWorld>();
    if (_world) _world->AddCollider(*this);
}

void Collider::OnDisable() {
    if (_world) _world->RemoveCollider(*this);
    _world = nullptr;
}

void Collider::SetIsTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    GeometryChanged();
}

void Collider::GeometryChanged() {
    if (_world && _record) _world->ColliderChanged(*this);
}

Bounds Collider::bounds() const {
    const ColliderGeometry g = geometry();
    const Transform& t = *transform();
    // Mirroring scales are negative, but extents must not be.
    const Vector3 s = glm::abs(t.lossyScale());
    const Vector3 center = t.TransformPoint(g.center);
    const glm::mat3 R = glm::mat3_cast(t.rotation());  // columns: the object's axes in world space
    switch (g.kind) {
        case ColliderGeometry::Kind::Box: {
            Vector3 half = 0.5f * g.size * s;
            // Projects the rotated half axes onto each world axis: a unit cube turned 45 degrees
            // about y reaches about 0.707 along x and z.
            Vector3 ext = glm::abs(R[0]) * half.x + glm::abs(R[1]) * half.y + glm::abs(R[2]) * half.z;
            return Bounds(center, 2.0f * ext);
        }
        case ColliderGeometry::Kind::Sphere: {
            float r = g.radius * std::max(s.x, std::max(s.y, s.z));
            return Bounds(center, Vector3(2 * r));
        }
        case ColliderGeometry::Kind::Capsule: {
            int d = std::clamp(g.direction, 0, 2);
            float across = d == 0 ? std::max(s.y, s.z) : d == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            float r = g.radius * across;
            // Distance from the centre to either cap's centre: height 2 and radius 0.5 at scale 1
            // give 0.5. A height below the diameter gives 0, leaving a sphere.
            float halfSegment = std::max(0.0f, 0.5f * g.height * s[d] - r);
            Vector3 ext = glm::abs(R[d]) * halfSegment + Vector3(r);
            return Bounds(center, 2.0f * ext);
        }
    }
    return Bounds(center, Vector3(0));
}

Rigidbody* Collider::attachedRigidbody() const {
    // Starts at the collider's own object and takes the nearest active body; a disabled one is
    // passed over and the search goes on upwards.
    for (Object* o = gameObject(); o; o = o->parent()) {
        Rigidbody* r = o->GetComponent<Rigidbody>();
        if (r && r->isActiveAndEnabled()) return r;
    }
    return nullptr;
}

const std::string& Collider::name() const { return gameObject()->name(); }
const std::string& Collider::tag() const { return gameObject()->tag(); }
int Collider::layer() const { return gameObject()->layer(); }
bool Collider::CompareTag(std::string_view t) const { return gameObject()->tag() == t; }

}  // namespace salto
