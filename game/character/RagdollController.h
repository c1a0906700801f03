#pragma once
// Hands a falling character over to its ragdoll in one step: the ragdoll takes the animated pose and
// flies on with the body's last velocity, so the figure continues without a jump in pose or speed.
// The one exception: a pose partly inside the scenery is first lifted out of it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision.h"

namespace salto {

class Rigidbody;

class RagdollController : public Component {
public:
    void Reflect(Reflector& r) override;

    // The caller shows the ragdoll object and hides the animated mesh around this call.
    void Swap(Vector3 targetVelocity);

    const std::vector<Transform*>& characterBoneTransforms() const { return _characterBoneTransforms; }
    const std::vector<Transform*>& characterRagdollBoneTransforms() const { return _characterRagdollBoneTransforms; }
    const std::vector<Rigidbody*>& characterRagdollBoneRigidbodies() const { return _characterRagdollBoneRigidbodies; }

private:
    // The animated figure is stepped without sweeps: falling fast, it is found touching the scenery
    // a step late, up to half a metre inside it, and a ragdoll started there stays there. The
    // whole ragdoll is moved out along the overlaps' normals first, in rounds, since a move out of
    // one surface may lead into another.
    void LiftOutOfScenery();
    static constexpr int LIFT_ROUNDS = 4;
    static constexpr int SHIFT_PASSES = 4;

    std::vector<Transform*> _characterBoneTransforms;
    // Index for index the same bones as _characterBoneTransforms; at least as many.
    std::vector<Transform*> _characterRagdollBoneTransforms;
    // Kinematic while the ragdoll is not in use.
    std::vector<Rigidbody*> _characterRagdollBoneRigidbodies;
    std::vector<ContactPoint> _overlaps, _bodyOverlaps;  // kept from fall to fall
};

}  // namespace salto
