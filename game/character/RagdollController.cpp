#include "game/character/RagdollController.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace salto {

SALTO_REGISTER_COMPONENT(RagdollController);

void RagdollController::Reflect(Reflector& r) {
    r.Required("_characterBoneTransforms", _characterBoneTransforms);
    r.Required("_characterRagdollBoneTransforms", _characterRagdollBoneTransforms);
    r.Required("_characterRagdollBoneRigidbodies", _characterRagdollBoneRigidbodies);
    // The hand-over walks the animated bones and indexes the ragdoll with the same index.
    r.Check(_characterRagdollBoneTransforms.size() >= _characterBoneTransforms.size(),
            "_characterRagdollBoneTransforms",
            "needs at least as many bones as _characterBoneTransforms (" +
                std::to_string(_characterBoneTransforms.size()) + "), found " +
                std::to_string(_characterRagdollBoneTransforms.size()));
}

void RagdollController::Swap(Vector3 targetVelocity) {
    // The bodies go through kinematic and back first: a ragdoll that was just shown builds its joints
    // at its first body change, and they must take the start pose the bone reset left as their rest
    // pose, not the pose of the fall. The first fall finds the bodies kinematic; later ones find
    // them as the last fall left them.
    for (Rigidbody* body : _characterRagdollBoneRigidbodies) body->SetIsKinematic(true);
    for (Rigidbody* body : _characterRagdollBoneRigidbodies) body->SetIsKinematic(false);
    for (std::size_t i = 0; i < _characterBoneTransforms.size(); ++i) {
        const Transform* bone = _characterBoneTransforms[i];
        _characterRagdollBoneTransforms[i]->SetPositionAndRotation(bone->position(), bone->rotation());
    }
    for (Rigidbody* body : _characterRagdollBoneRigidbodies) body->SetVelocity(targetVelocity);
}

}  // namespace salto
