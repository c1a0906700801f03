/*
 * Reads a cloth's price, mesh, material and icon from its content record.
 */
#include "game/data/ClothData.h"

namespace salto {

void ClothData::Reflect(Reflector& r) {
    r.Required("_coinPrice", _coinPrice);
    r.Required("_mesh", _mesh);
    r.Required("_material", _material);
    r.Required("_shopIcon", _shopIcon);
}

}  // namespace salto
