#pragma once
// How a surface looks: a colour, optionally multiplied by a texture (a PNG, as a sprite reference),
// lit by the scene's light unless unlit. Content file: {"color": "#d8a080", "texture":
// "textures/cloth.png", "tiling": [2, 2], "unlit": false, "sway": 0}. Materials loaded from content are
// shared; code that wants its own makes one with std::make_shared<Material>().
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Reflect.h"
#include "engine/math/Math.h"
#include "engine/ui/Sprite.h"

namespace salto {

class Material {
public:
    Material() = default;
    explicit Material(const Color& color) : _color(color) {}

    const Color& color() const { return _color; }
    void SetColor(const Color& c) {
        _color = c;
        ++_version;
    }
    const AssetRef<Sprite>& texture() const { return _texture; }
    void SetTexture(AssetRef<Sprite> texture) {
        _texture = std::move(texture);
        ++_version;
    }
    // Repeats of the texture across the mesh's texture coordinates.
    const Vector2& tiling() const { return _tiling; }
    void SetTiling(const Vector2& t) {
        _tiling = t;
        ++_version;
    }
    bool unlit() const { return _unlit; }
    void SetUnlit(bool unlit) {
        _unlit = unlit;
        ++_version;
    }
    // Bumped by every change: scenery merged with this material is merged again.
    std::uint32_t version() const { return _version; }
    // How much the main wind zone bends the surface (0: not at all; about 1 for leaves). It belongs
    // to the material, so scenery merged by material sways as it did apart.
    float sway() const { return _sway; }
    void SetSway(float sway) {
        _sway = sway < 0 ? 0 : sway;
        ++_version;
    }

    void Reflect(Reflector& r);

private:
    Color _color{1, 1, 1, 1};
    AssetRef<Sprite> _texture;
    Vector2 _tiling{1, 1};
    bool _unlit = false;
    std::uint32_t _version = 0;
    float _sway = 0;
};

}  // namespace salto
