#pragma once
// What a collision-begin callback receives.
#include <span>

#include "engine/math/Math.h"

namespace salto {

class Collider;
class Object;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point{0};       // on the surface of the other collider
    Vector3 normal{0, 1, 0};  // unit, pointing from the other collider towards the part
    float separation = 0;   // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// Handed to Component::OnCollisionEnter of the components on the receiving body's object (or, for a
// collider without a body, on the collider's own object). Valid only during the callback.
struct Collision {
    Collider* part = nullptr;    // the receiver's own collider that touched (a compound child)
    Collider* other = nullptr;   // the collider it touched
    Rigidbody* rigidbody = nullptr;  // the other's body, or null when the other is static
    // Velocity of the other side relative to the part's body before the step, at the centres of mass.
    Vector3 relativeVelocity{0};
    // Deepest first. At least one point.
    std::span<const ContactPoint> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts[static_cast<std::size_t>(i)]; }
    Collider* collider() const { return other; }
    Object* gameObject() const;
    Transform* transform() const;
};

}  // namespace salto
