#pragma once
#include "engine/assets/Reflect.h"
#include "engine/ui/Sprite.h"
#include "game/data/ContentPath.h"

namespace salto {

class ClothData {
public:
    void Reflect(Reflector& r);

    int coinPrice() const { return _coinPrice; }
    // Body mesh of the character and its ragdoll while the cloth is worn.
    const ContentPath& mesh() const { return _mesh; }
    // The character's third material, after skin and hair.
    const ContentPath& material() const { return _material; }
    const AssetRef<Sprite>& shopIcon() const { return _shopIcon; }

private:
    int _coinPrice = 0;
    ContentPath _mesh;
    ContentPath _material;
    AssetRef<Sprite> _shopIcon;
};

}  // namespace salto
