/*
 * Keeps a snapshot of two parallel skeletons, the animated bones and their ragdoll copy, and
 * writes it back on request. Init fills both snapshots from the bones' current local transforms
 * and ResetBones puts those values back, so Init has to run while the skeletons still hold the
 * pose worth returning to. Both loops use one index for both lists, which is why Reflect compares
 * their sizes.
 */
#include "game/character/CharacterBoneController.h"

#include <algorithm>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Transform.h"

namespace salto {

SALTO_REGISTER_COMPONENT(CharacterBoneController);

void CharacterBoneController::Reflect(Reflector& r) {
    r.Required("_characterBoneTransforms", _characterBoneTransforms);
    r.Required("_characterRagdollBoneTransforms", _characterRagdollBoneTransforms);
    // The reset walks the animated bones and indexes the ragdoll with the same index.
    r.Check(_characterRagdollBoneTransforms.size() >= _characterBoneTransforms.size(),
            "_characterRagdollBoneTransforms",
            "needs at least as many bones as _characterBoneTransforms (" +
                std::to_string(_characterBoneTransforms.size()) + "), found " +
                std::to_string(_characterRagdollBoneTransforms.size()));
}

void CharacterBoneController::Init() { GetStartBoneTransformsData(); }

void CharacterBoneController::GetStartBoneTransformsData() {
    // Assigning replaces an earlier capture and gives each snapshot the length of its own bone
    // list. Ragdoll bones beyond the animated count keep the default entry: with 10 animated and
    // 12 ragdoll bones, entries 10 and 11 are neither filled here nor read by ResetBones.
    _startCharacterBoneTransformData.assign(_characterBoneTransforms.size(), BoneTransformData{});
    _startCharacterRagdollBoneTransformData.assign(_characterRagdollBoneTransforms.size(), BoneTransformData{});
    for (std::size_t i = 0; i < _characterBoneTransforms.size(); ++i) {
        const Transform* bone = _characterBoneTransforms[i];
        _startCharacterBoneTransformData[i] = {bone->localPosition(), bone->localEulerAngles()};
        const Transform* ragdollBone = _characterRagdollBoneTransforms[i];
        _startCharacterRagdollBoneTransformData[i] = {ragdollBone->localPosition(), ragdollBone->localEulerAngles()};
    }
}

void CharacterBoneController::ResetBones() {
    // Nothing captured yet means nothing to restore (and no index to run past).
    const std::size_t count = std::min(_characterBoneTransforms.size(), _startCharacterBoneTransformData.size());
    for (std::size_t i = 0; i < count; ++i) {
        const BoneTransformData& start = _startCharacterBoneTransformData[i];
        Transform* bone = _characterBoneTransforms[i];
        // The snapshot holds Euler angles, so they are turned back into a rotation here.
        bone->SetLocalPositionAndRotation(start.position, math::Euler(start.eulerAngles));
        const BoneTransformData& ragdollStart = _startCharacterRagdollBoneTransformData[i];
        Transform* ragdollBone = _characterRagdollBoneTransforms[i];
        ragdollBone->SetLocalPositionAndRotation(ragdollStart.position, math::Euler(ragdollStart.eulerAngles));
    }
}

}  // namespace salto
