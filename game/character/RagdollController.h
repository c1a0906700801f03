#pragma once
// Hands a falling character over to its ragdoll in one step: the ragdoll takes the animated pose and
// flies on with the body's last velocity, so the figure continues without a jump in pose or speed.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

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
    std::vector<Transform*> _characterBoneTransforms;
    // Index for index the same bones as _characterBoneTransforms; at least as many.
    std::vector<Transform*> _characterRagdollBoneTransforms;
    // Kinematic while the ragdoll is not in use.
    std::vector<Rigidbody*> _characterRagdollBoneRigidbodies;
};

}  // namespace salto
