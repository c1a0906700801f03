/*
 * Holds the settings of a picture in the world and works out its size. Enabled sprites are kept in
 * a shared static list, which OnEnable joins without duplicates and OnDisable leaves.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"

namespace salto {

SALTO_REGISTER_COMPONENT(SpriteRenderer);

// An explicit size counts only when both sides are positive. Otherwise a 256 x 128 picture at 100
// pixels per unit gives 2.56 x 1.28.
Vector2 SpriteRenderer::size() const {
    if (_size.x > 0 && _size.y > 0) return _size;
    if (!_sprite || _sprite->width <= 0 || _sprite->height <= 0) return {1, 1};
    return {static_cast<float>(_sprite->width) / _pixelsPerUnit, static_cast<float>(_sprite->height) / _pixelsPerUnit};
}

void SpriteRenderer::Reflect(Reflector& r) {
    r.Field("sprite", _sprite);
    r.Field("color", _color);
    r.Field("size", _size);
    r.Field("pixelsPerUnit", _pixelsPerUnit);
    r.Field("sortingOrder", _sortingOrder);
    r.Field("flipX", _flipX);
    r.Field("cutout", _cutout);
    r.Field("sway", _sway);
    r.Check(_sway >= 0, "sway", "the sway weight must not be negative");
    r.Check(_size.x >= 0 && _size.y >= 0, "size", "sizes must not be negative");
    // size() divides by this value, so zero must be rejected.
    r.Check(_pixelsPerUnit > 0, "pixelsPerUnit", "pixels per unit must be positive");
}

void SpriteRenderer::OnEnable() {
    if (std::find(_all.begin(), _all.end(), this) == _all.end()) _all.push_back(this);
}

void SpriteRenderer::OnDisable() { _all.erase(std::remove(_all.begin(), _all.end(), this), _all.end()); }

}  // namespace salto
