#pragma once
// Conversions between screen pixels and the local space of UI rectangles.
#include "engine/math/Math.h"

namespace salto {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The point of `rect`'s local space (pivot at the origin, canvas units) that lies under a screen
    // point. Canvases are screen-space overlays, so `camera` is not used; pass nullptr. Returns
    // false, leaving `localPoint` unchanged, when the rectangle is under no canvas or is squashed
    // flat (a zero scale, or turned edge-on).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                             const Camera* camera = nullptr);
};

}  // namespace salto
