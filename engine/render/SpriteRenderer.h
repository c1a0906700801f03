#pragma once
// A picture in the world (sky, mountains, clouds, grass): a textured quad in its object's x-y plane,
// centred on the object, tinted by a colour. Sprites are drawn after opaque geometry, blended, back
// to front: lower sortingOrder first, then the farther first. A cutout sprite (grass, "cutout":
// true) is alpha-tested instead: its pixels are kept or dropped at half coverage and write depth,
// so cutouts need no sorting and draw batched by texture before the blended ones. Sprites take no
// light, fog or shadows.
#include <vector>

#include "engine/animation/IColorTarget.h"
#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"

namespace salto {

class SpriteRenderer : public Component, public IColorTarget {
public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

    const AssetRef<Sprite>& sprite() const { return _sprite; }
    void SetSprite(AssetRef<Sprite> sprite) { _sprite = std::move(sprite); }
    const Color& color() const { return _color; }
    Color GetColor() const override { return _color; }
    void SetColor(const Color& c) override { _color = c; }
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    bool cutout() const { return _cutout; }
    void SetCutout(bool cutout) { _cutout = cutout; }
    // How much the main wind zone bends the picture's top edge (grass); 0 keeps it still.
    float sway() const { return _sway; }
    void SetSway(float sway) { _sway = sway < 0 ? 0 : sway; }
    bool flipX() const { return _flipX; }
    void SetFlipX(bool flip) { _flipX = flip; }
    // Size of the quad in local units: "size" when given, else the sprite's pixels / pixelsPerUnit
    // (1 x 1 without a sprite).
    Vector2 size() const;
    void SetSize(const Vector2& size) { _size = size; }

    static const std::vector<SpriteRenderer*>& all() { return _all; }

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    AssetRef<Sprite> _sprite;
    Color _color{1, 1, 1, 1};
    Vector2 _size{0, 0};
    float _pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    int _sortingOrder = 0;
    bool _flipX = false;
    bool _cutout = false;
    float _sway = 0;

    static inline std::vector<SpriteRenderer*> _all;
};

}  // namespace salto
