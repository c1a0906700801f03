/*
 * Builds one list of skin, hair and cloth materials from the player's stored choices in
 * GameDatabase and hands it to the animated and the ragdoll renderer. Reflect binds the renderers
 * and the colour lists; DressUpCharacter then turns each stored index into a valid entry, loads
 * the cloth's material and mesh by path, and applies the outcome to both renderers.
 */
#include "game/character/CharacterStyleManager.h"

#include <cstdio>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/data/GameDatabase.h"

namespace salto {

SALTO_REGISTER_COMPONENT(CharacterStyleManager);

namespace {

// A stored selection outside the list (a store written by another build, or edited) falls back to
// the first entry, which every player owns, rather than reading past the list.
std::size_t Selection(int index, std::size_t count) {
    // The sign is tested before the cast, as -1 would become a huge unsigned value. With 5
    // entries, 4 stays 4, while 5 and -1 give 0. An empty list also gives 0, so callers check for
    // emptiness before indexing.
    return index >= 0 && static_cast<std::size_t>(index) < count ? static_cast<std::size_t>(index) : 0;
}

template <class T>
AssetRef<T> LoadByPath(const std::string& path, const char* what) {
    // An empty path gives a quiet null; only a failed load is reported.
    if (path.empty()) return nullptr;
    AssetRef<T> asset;
    std::string error = AssetDatabase::Current().TryLoad<T>(path, asset);
    if (!error.empty()) std::fprintf(stderr, "salto: cannot dress the character in %s: %s\n", what, error.c_str());
    return asset;
}

}  // namespace

// Three slots, one for each of SKIN_SLOT, HAIR_SLOT and CLOTH_SLOT, since DressUpCharacter indexes
// the list without resizing it.
CharacterStyleManager::CharacterStyleManager() : _localMaterials(3) {}

void CharacterStyleManager::Reflect(Reflector& r) {
    r.Required("_mainMeshRenderer", _mainMeshRenderer);
    r.Required("_ragdollMeshRenderer", _ragdollMeshRenderer);
    r.Required("_skinMaterials", _skinMaterials);
    r.Required("_hairMaterials", _hairMaterials);
    if (r.mode() != Reflector::Mode::Read) return;
    r.Check(!_skinMaterials.empty(), "_skinMaterials", "the character needs at least one skin colour");
    r.Check(!_hairMaterials.empty(), "_hairMaterials", "the character needs at least one hair colour");
    for (const auto& m : _skinMaterials) r.Check(m != nullptr, "_skinMaterials", "every entry must name a material");
    for (const auto& m : _hairMaterials) r.Check(m != nullptr, "_hairMaterials", "every entry must name a material");
}

void CharacterStyleManager::DressUpCharacter() {
    GameDatabase::CheckStyleSelection(_skinMaterials.size(), _hairMaterials.size());
    if (!_skinMaterials.empty())
        _localMaterials[SKIN_SLOT] = _skinMaterials[Selection(GameDatabase::currentSkinColorIndex(), _skinMaterials.size())];
    if (!_hairMaterials.empty())
        _localMaterials[HAIR_SLOT] = _hairMaterials[Selection(GameDatabase::currentHairColorIndex(), _hairMaterials.size())];

    const auto& clothes = GameDatabase::clothes();
    AssetRef<SkinnedMesh> mesh;
    bool haveCloth = false;
    if (!clothes.empty()) {
        const ClothDataset& cloth = clothes[Selection(GameDatabase::currentClothIndex(), clothes.size())];
        if (cloth.data) {
            haveCloth = true;
            _localMaterials[CLOTH_SLOT] = LoadByPath<Material>(cloth.data->material(), "its cloth material");
            mesh = LoadByPath<SkinnedMesh>(cloth.data->mesh(), "its cloth mesh");
        }
    }

    for (SkinnedMeshRenderer* renderer : {_mainMeshRenderer, _ragdollMeshRenderer}) {
        if (!renderer) continue;
        // Only a mesh that loaded replaces the body: a failed load keeps the character visible.
        if (haveCloth && mesh) renderer->SetSharedMesh(mesh);
        // Materials are set even when the mesh is left alone, so a colour change still shows.
        renderer->SetSharedMaterials(_localMaterials);
    }
}

}  // namespace salto
