#include "engine/render/Material.h"

namespace salto {

void Material::Reflect(Reflector& r) {
    r.Field("color", _color);
    r.Field("texture", _texture);
    r.Field("tiling", _tiling);
    r.Field("unlit", _unlit);
}

}  // namespace salto
