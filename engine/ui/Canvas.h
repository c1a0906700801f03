#pragma once
// A screen-space overlay canvas: the root of a tree of UI elements drawn over the 3D view. Its
// rectangle is the whole screen in canvas units (screen pixels divided by the scale factor of a
// CanvasScaler on the same object, or 1 without one), centred on the screen. Canvases draw in
// ascending sortingOrder, equal orders in hierarchy order; within a canvas, parents draw before their
// children and children in sibling order, so later elements are on top. A Canvas inside another
// canvas's tree is drawn as part of that tree.
#include <vector>

#include <glm/mat3x3.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace salto {

class Canvas : public Component {
public:
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // True when no ancestor carries a Canvas.
    bool isRootCanvas() const;
    // The top-most canvas at or above this one.
    Canvas* rootCanvas() const;

    // The canvas's own rectangle (canvas units, centred) and its map to screen pixels.
    void GetRootLayout(Rect& rect, glm::mat3& toScreen) const;

    // The screen the canvases cover, in pixels (from the platform's Device).
    static Vector2 screenSize();

    // Every active and enabled canvas, nested ones included, in no particular order: the UI system
    // finds what to draw and hit-test here instead of searching the object tree.
    static const std::vector<Canvas*>& all() { return _all; }

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int _sortingOrder = 0;
    static inline std::vector<Canvas*> _all;
};

}  // namespace salto
