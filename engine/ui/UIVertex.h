#pragma once
// One corner of a triangle a graphic is drawn with: a point in the graphic's local units and the
// texture coordinate of its sprite there. Map positions to pixels with the draw item's matrix.
#include "engine/math/Math.h"

namespace salto {

struct UIVertex {
    Vector2 position{0};
    Vector2 uv{0};
};

}  // namespace salto
