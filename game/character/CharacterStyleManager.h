#pragma once
// Dresses the animated character and its ragdoll identically in the cloth, skin colour and hair
// colour stored as the player's choice. Both renderers are given one material list, so a change of
// colour shows on both copies at once.
//
// The order of _skinMaterials and _hairMaterials is the order of the colour cells on the clothes
// page: cell i is material i.
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace salto {

class SkinnedMeshRenderer;

class CharacterStyleManager : public Component {
public:
    static constexpr int SKIN_SLOT = 0;
    static constexpr int HAIR_SLOT = 1;
    static constexpr int CLOTH_SLOT = 2;

    CharacterStyleManager();

    void Reflect(Reflector& r) override;

    void DressUpCharacter();

    int skinColorCount() const { return static_cast<int>(_skinMaterials.size()); }
    int hairColorCount() const { return static_cast<int>(_hairMaterials.size()); }

private:
    SkinnedMeshRenderer* _mainMeshRenderer = nullptr;
    SkinnedMeshRenderer* _ragdollMeshRenderer = nullptr;
    std::vector<AssetRef<Material>> _skinMaterials;
    std::vector<AssetRef<Material>> _hairMaterials;
    std::vector<AssetRef<Material>> _localMaterials;
};

}  // namespace salto
