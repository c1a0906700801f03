/*
 * Keeps a skinned mesh's parts tied to the transforms they follow. Awake does the first binding;
 * after that a new mesh or root bone binds again, while earlier setter calls only store their
 * value. Enabled renderers are listed in a shared static list, which OnEnable joins and OnDisable
 * leaves.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cstdio>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace salto {

SALTO_REGISTER_COMPONENT(SkinnedMeshRenderer);

SkinnedMeshRenderer::SkinnedMeshRenderer() { _all.reserve(16); }

void SkinnedMeshRenderer::SetSharedMesh(AssetRef<SkinnedMesh> mesh) {
    _sharedMesh = std::move(mesh);
    if (_awake) BindBones();
}

const Material* SkinnedMeshRenderer::MaterialForSlot(int slot) const {
    // Null tells the caller that the slot has no material; an unset entry inside the list gives
    // null too.
    if (slot < 0 || static_cast<std::size_t>(slot) >= _materials.size()) return nullptr;
    return _materials[static_cast<std::size_t>(slot)].get();
}

Transform* SkinnedMeshRenderer::rootBone() const { return _rootBone ? _rootBone : transform(); }

void SkinnedMeshRenderer::SetRootBone(Transform* root) {
    _rootBone = root;
    if (_awake) BindBones();
}

// Adds exactly one entry per part, even when the bone is missing, so that index i in the bone list
// belongs to part i. The pointers are not owned.
void SkinnedMeshRenderer::BindBones() {
    _bones.clear();
    if (!_sharedMesh) return;
    Transform* root = rootBone();
    for (const SkinnedMeshPart& part : _sharedMesh->parts()) {
        Transform* bone = root;
        if (!part.bone.empty() && part.bone != ".") {
            bone = root->Find(part.bone);
            if (!bone) {
                std::fprintf(stderr, "salto: %s: skinned mesh part bone '%s' not found below '%s'; the part follows it\n",
                             gameObject()->path().c_str(), part.bone.c_str(), root->gameObject()->path().c_str());
                bone = root;
            }
        }
        _bones.push_back(bone);
    }
}

void SkinnedMeshRenderer::ForgetObject(const Object& obj) {
    // The root is cleared first, so rootBone() below falls back to this object's own transform
    // instead of returning the one going away.
    if (_rootBone && _rootBone->gameObject() == &obj) _rootBone = nullptr;
    for (Transform*& b : _bones)
        if (b->gameObject() == &obj) b = rootBone();
}

void SkinnedMeshRenderer::Reflect(Reflector& r) {
    r.Field("sharedMesh", _sharedMesh);
    r.Field("materials", _materials);
    r.Field("rootBone", _rootBone);
    r.Field("castShadows", _castShadows);
}

void SkinnedMeshRenderer::Awake() {
    _awake = true;
    BindBones();
}

void SkinnedMeshRenderer::OnEnable() {
    // The check keeps a repeated enable from listing the renderer twice.
    if (std::find(_all.begin(), _all.end(), this) == _all.end()) _all.push_back(this);
}

void SkinnedMeshRenderer::OnDisable() { _all.erase(std::remove(_all.begin(), _all.end(), this), _all.end()); }

}  // namespace salto
