#include "game/character/RagdollController.h"

#include <algorithm>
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
    LiftOutOfScenery();
    for (Rigidbody* body : _characterRagdollBoneRigidbodies) body->SetVelocity(targetVelocity);
}

void RagdollController::LiftOutOfScenery() {
    for (int round = 0; round < LIFT_ROUNDS; ++round) {
        _overlaps.clear();
        for (const Rigidbody* body : _characterRagdollBoneRigidbodies) {
            body->StaticOverlaps(_bodyOverlaps);
            _overlaps.insert(_overlaps.end(), _bodyOverlaps.begin(), _bodyOverlaps.end());
        }
        if (_overlaps.empty()) return;
        // The move that carries every overlapping point out along its normal, taken a point at a
        // time: each pass moves out what the earlier points' moves left inside.
        Vector3 shift(0);
        for (int pass = 0; pass < SHIFT_PASSES; ++pass)
            for (const ContactPoint& overlap : _overlaps) {
                const float inside = -overlap.separation - glm::dot(shift, overlap.normal);
                if (inside > 0) shift += inside * overlap.normal;
            }
        // The ragdoll moves as one piece, by the bones whose parents are none of its bones, so
        // its joints keep the pose.
        for (Transform* bone : _characterRagdollBoneTransforms) {
            const Transform* parent = bone->parent();
            const bool root = std::find(_characterRagdollBoneTransforms.begin(), _characterRagdollBoneTransforms.end(),
                                        parent) == _characterRagdollBoneTransforms.end();
            if (root) bone->SetPosition(bone->position() + shift);
        }
    }
}

}  // namespace salto
