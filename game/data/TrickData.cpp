/*
 * Binds a trick's price and icon to their required asset names.
 */
#include "game/data/TrickData.h"

namespace salto {

void TrickData::Reflect(Reflector& r) {
    r.Required("_coinPrice", _coinPrice);
    r.Required("_icon", _icon);
}

}  // namespace salto
