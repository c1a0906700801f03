#pragma once
// Base of the ragdoll joints: connects this object's Rigidbody to `connectedBody` (or to a fixed
// point in the world when it is null). Collisions between the two bodies are off unless
// `enableCollision`. The joint's rest pose is the bodies' relative pose when it is first built.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace salto {

class PhysicsWorld;
class Rigidbody;
namespace detail {
struct JointRecord;
}

class Joint : public Component {
public:
    Rigidbody* connectedBody() const { return _connectedBody; }
    void SetConnectedBody(Rigidbody* b);
    // Pivot in this object's local space, and the joint's main axis there.
    const Vector3& anchor() const { return _anchor; }
    void SetAnchor(const Vector3& a);
    const Vector3& axis() const { return _axis; }
    void SetAxis(const Vector3& a);
    // Pivot in the connected body's local space; by default found from the pose when first built.
    bool autoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    const Vector3& connectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(const Vector3& a);
    bool enableCollision() const { return _enableCollision; }
    void SetEnableCollision(bool e);

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    void Changed();
    detail::JointRecord* record() const { return _record; }

private:
    friend class PhysicsWorld;
    Rigidbody* _connectedBody = nullptr;
    Vector3 _anchor{0};
    Vector3 _axis{1, 0, 0};
    bool _autoConfigureConnectedAnchor = true;
    Vector3 _connectedAnchor{0};
    bool _enableCollision = false;
    PhysicsWorld* _world = nullptr;
    detail::JointRecord* _record = nullptr;
};

}  // namespace salto
