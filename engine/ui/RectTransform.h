#pragma once
// The rectangle of a UI element, laid out in its parent's rectangle:
//   size             = parentSize * (anchorMax - anchorMin) + sizeDelta
//   pivot position   = the point at `pivot` between the two anchor points, + anchoredPosition
//   local rectangle  = (-pivot * size, size), so local (0, 0) is the pivot
// The object's Transform adds its local rotation and scale about the pivot; its local position is
// not used (position an element with anchoredPosition). Units are the canvas's reference units;
// the root canvas maps them to screen pixels (origin at the lower-left corner, y up). An object
// under a canvas without a RectTransform fills its parent's rectangle.
#include <glm/mat3x3.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace salto {

class Canvas;

// Where an element sits on screen: its local rectangle and the map from local units to pixels.
struct RectLayout {
    Rect rect;
    glm::mat3 localToScreen{1.0f};
    Canvas* canvas = nullptr;  // the root canvas above the element; null when there is none
};

class RectTransform : public Component {
public:
    const Vector2& anchorMin() const { return _anchorMin; }
    const Vector2& anchorMax() const { return _anchorMax; }
    const Vector2& pivot() const { return _pivot; }
    const Vector2& anchoredPosition() const { return _anchoredPosition; }
    const Vector2& sizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(const Vector2& v) { _anchorMin = v; }
    void SetAnchorMax(const Vector2& v) { _anchorMax = v; }
    void SetPivot(const Vector2& v) { _pivot = v; }
    void SetAnchoredPosition(const Vector2& v) { _anchoredPosition = v; }
    void SetSizeDelta(const Vector2& v) { _sizeDelta = v; }

    // Local rectangle, relative to the pivot, in canvas units.
    Rect rect() const { return Resolve(*gameObject()).rect; }
    // Local units to screen pixels (under no canvas: to the space of the top-most object).
    glm::mat3 localToScreenMatrix() const { return Resolve(*gameObject()).localToScreen; }
    // Screen corners: lower-left, upper-left, upper-right, lower-right (before rotation).
    void GetScreenCorners(Vector2 (&corners)[4]) const;
    // The root canvas this element is drawn by, or null.
    Canvas* canvas() const { return Resolve(*gameObject()).canvas; }

    // One layout step: the rectangle of an object in its parent's rectangle, and the map from its
    // local units to its parent's. `rt` may be null (the object then fills its parent).
    static void ComputeLocal(const RectTransform* rt, const Transform& t, const Rect& parentRect, Rect& rect,
                             glm::mat3& toParent);
    // The layout of any object, found by walking up to its root canvas.
    static RectLayout Resolve(const Object& obj);

    // Applies an affine 2D map to a point.
    static Vector2 Apply(const glm::mat3& m, const Vector2& p) {
        glm::vec3 r = m * glm::vec3(p, 1.0f);
        return {r.x, r.y};
    }

    void Reflect(Reflector& r) override;

private:
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{0.0f, 0.0f};
    Vector2 _sizeDelta{100.0f, 100.0f};
};

}  // namespace salto
