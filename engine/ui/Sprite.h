#pragma once
// A picture for UI images: a PNG in the content directory, with its pixel size and an optional
// border for nine-slice drawing (corners keep their size, edges and centre stretch).
//
// A content reference names either the PNG itself ("sprites/heart.png") or a sprite file
// ("sprites/panel.sprite.json": {"image": "sprites/panel.png", "border": [left, bottom, right, top]},
// border in pixels). Pixels are read by the renderer; loading here only reads the PNG header.
// Texture coordinates run from (0, 0) at the picture's lower-left corner to (1, 1) at its upper right.
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/math/Math.h"

namespace salto {

struct Sprite {
    std::string path;  // content path of the PNG
    int width = 0;     // pixels
    int height = 0;
    Vector4 border{0.0f};  // left, bottom, right, top, in pixels

    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
    float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

template <>
struct AssetLoader<Sprite> {
    static std::shared_ptr<Sprite> Load(AssetDatabase& db, const std::string& path);
};

}  // namespace salto
