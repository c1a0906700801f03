/*
 * Maps screen pixels into a rectangle's local space by inverting the local-to-screen matrix that
 * Resolve gives; the containment test converts the point first.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/ui/RectTransform.h"

namespace salto {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              const Camera* /*camera*/, Vector2& localPoint) {
    if (!rect) return false;
    RectLayout l = RectTransform::Resolve(*rect->gameObject());
    if (!l.canvas) return false;
    const glm::mat3& m = l.localToScreen;
    float det = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    // The determinant is the screen area of one square local unit; near zero the matrix has no
    // usable inverse.
    if (std::fabs(det) < 1e-12f) return false;
    localPoint = RectTransform::Apply(glm::inverse(m), screenPoint);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    // Also covers a null `rect`, which the next line dereferences.
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    return rect->rect().Contains(local);
}

}  // namespace salto
