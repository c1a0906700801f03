#pragma once
// A trick; in the jump controls it is known by its index + 1.
#include "engine/assets/Reflect.h"
#include "game/data/ContentPath.h"

namespace salto {

class TrickData {
public:
    void Reflect(Reflector& r);

    int coinPrice() const { return _coinPrice; }
    const ContentPath& icon() const { return _icon; }

private:
    int _coinPrice = 0;
    ContentPath _icon;
};

}  // namespace salto
