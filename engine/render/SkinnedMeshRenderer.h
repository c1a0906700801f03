#pragma once
// Draws a SkinnedMesh: each part at its bone's world pose, in the material of its slot. Bones are
// found by path below the root bone (the renderer's own object unless "rootBone" names another)
// when the renderer wakes and whenever its mesh changes. A part whose bone is missing follows the
// root bone and is reported once on stderr; a part whose slot has no material draws in white.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMesh.h"

namespace salto {

class Transform;

class SkinnedMeshRenderer : public Component {
public:
    SkinnedMeshRenderer();

    const AssetRef<SkinnedMesh>& sharedMesh() const { return _sharedMesh; }
    void SetSharedMesh(AssetRef<SkinnedMesh> mesh);
    // The material of each slot. The list is copied; the materials themselves are shared, so two
    // renderers given the same list draw with the same material objects.
    const std::vector<AssetRef<Material>>& sharedMaterials() const { return _materials; }
    void SetSharedMaterials(const std::vector<AssetRef<Material>>& materials) { _materials = materials; }
    const Material* MaterialForSlot(int slot) const;

    Transform* rootBone() const;
    void SetRootBone(Transform* root);
    // The bone each part follows, in part order.
    const std::vector<Transform*>& bones() const { return _bones; }
    bool castShadows() const { return _castShadows; }
    void SetCastShadows(bool cast) { _castShadows = cast; }

    // A bone's object is going away: its parts follow the root bone from now on.
    void ForgetObject(const Object& obj);

    static const std::vector<SkinnedMeshRenderer*>& all() { return _all; }

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void BindBones();

    AssetRef<SkinnedMesh> _sharedMesh;
    std::vector<AssetRef<Material>> _materials;
    Transform* _rootBone = nullptr;
    std::vector<Transform*> _bones;
    bool _castShadows = true;
    bool _awake = false;

    static inline std::vector<SkinnedMeshRenderer*> _all;
};

}  // namespace salto
