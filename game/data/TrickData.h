#pragma once
// A trick; in the jump controls it is known by its index + 1.
#include "engine/assets/Reflect.h"
#include "engine/ui/Sprite.h"

namespace salto {

class TrickData {
public:
    void Reflect(Reflector& r);

    int coinPrice() const { return _coinPrice; }
    const AssetRef<Sprite>& icon() const { return _icon; }

private:
    int _coinPrice = 0;
    AssetRef<Sprite> _icon;
};

}  // namespace salto
