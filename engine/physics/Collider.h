#pragma once
// Base of the box, sphere and capsule colliders. A collider with no Rigidbody up its hierarchy is
// static; otherwise it is a child of the nearest body's compound shape (or, while it is a trigger,
// a pass-through object that follows its bone). Everything Bullet-specific lives in PhysicsWorld.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"

namespace salto {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct ColliderRecord;
}

// Plain description of a collider's shape in its own local space (before the object's scale).
struct ColliderGeometry {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 center{0};
    Vector3 size{1};     // box
    float radius = 0.5f; // sphere, capsule
    float height = 2.0f; // capsule, end to end
    int direction = 1;   // capsule axis: 0 x, 1 y, 2 z
    bool operator==(const ColliderGeometry&) const = default;
};

class Collider : public Component {
public:
    bool isTrigger() const { return _isTrigger; }
    // Switchable at any time, also for one child of a body while its siblings stay solid; takes effect
    // at the next physics step.
    void SetIsTrigger(bool trigger);

    // World-space bounding box of the collider, from its transform now.
    Bounds bounds() const;
    // The body this collider belongs to, or null when it is static.
    Rigidbody* attachedRigidbody() const;

    // The owner's identity, as contact handlers classify by it.
    const std::string& name() const;
    const std::string& tag() const;
    int layer() const;
    bool CompareTag(std::string_view t) const;

    virtual ColliderGeometry geometry() const = 0;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // Subclasses call this when a geometry field changes at run time.
    void GeometryChanged();

private:
    friend class PhysicsWorld;
    bool _isTrigger = false;
    PhysicsWorld* _world = nullptr;
    detail::ColliderRecord* _record = nullptr;
};

}  // namespace salto
