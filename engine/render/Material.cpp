/*
 * Maps content fields to a material's members and rejects negative sway; unlike the setters,
 * leaves _version alone.
 */
#include "engine/render/Material.h"

namespace salto {

void Material::Reflect(Reflector& r) {
    r.Field("color", _color);
    r.Field("texture", _texture);
    r.Field("tiling", _tiling);
    r.Field("unlit", _unlit);
    r.Field("sway", _sway);
    r.Check(_sway >= 0, "sway", "the sway weight must not be negative");
}

}  // namespace salto
