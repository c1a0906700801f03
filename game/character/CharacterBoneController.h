#pragma once
// Remembers the start pose of the animated skeleton and of its ragdoll copy, and restores both
// before every jump so that neither a flight nor a fall leaves a trace.
#include <vector>

#include "engine/core/Component.h"
#include "game/character/BoneTransformData.h"

namespace salto {

class CharacterBoneController : public Component {
public:
    void Reflect(Reflector& r) override;

    // Captures the pose the skeletons have now (the authored pose when called at start-up).
    void Init();
    void ResetBones();

    const std::vector<Transform*>& characterBoneTransforms() const { return _characterBoneTransforms; }
    const std::vector<Transform*>& characterRagdollBoneTransforms() const { return _characterRagdollBoneTransforms; }
    const std::vector<BoneTransformData>& startCharacterBoneTransformData() const {
        return _startCharacterBoneTransformData;
    }
    const std::vector<BoneTransformData>& startCharacterRagdollBoneTransformData() const {
        return _startCharacterRagdollBoneTransformData;
    }

private:
    void GetStartBoneTransformsData();

    std::vector<Transform*> _characterBoneTransforms;
    // Index for index the same bones as _characterBoneTransforms; at least as many.
    std::vector<Transform*> _characterRagdollBoneTransforms;
    std::vector<BoneTransformData> _startCharacterBoneTransformData;
    std::vector<BoneTransformData> _startCharacterRagdollBoneTransformData;
};

}  // namespace salto
