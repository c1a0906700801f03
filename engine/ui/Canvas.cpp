/*
 * Lists the enabled canvases and works out a canvas's scale, layout and place among nested
 * canvases. The layout divides the screen by the scale factor and returns the matrix that undoes
 * this.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/platform/Device.h"
#include "engine/ui/CanvasScaler.h"

namespace salto {

SALTO_REGISTER_COMPONENT(Canvas);

void Canvas::Reflect(Reflector& r) { r.Field("sortingOrder", _sortingOrder); }

void Canvas::OnEnable() {
    if (std::find(_all.begin(), _all.end(), this) == _all.end()) _all.push_back(this);
}

void Canvas::OnDisable() { std::erase(_all, this); }

Vector2 Canvas::screenSize() {
    return {static_cast<float>(Device::screenWidth()), static_cast<float>(Device::screenHeight())};
}

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    return scaler ? scaler->scaleFactor() : 1.0f;
}

bool Canvas::isRootCanvas() const {
    for (Object* o = gameObject()->parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

// Does not stop at the first canvas found: each higher one replaces it, so the outermost wins.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Object* o = gameObject()->parent(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::GetRootLayout(Rect& rect, glm::mat3& toScreen) const {
    Vector2 screen = screenSize();
    float k = scaleFactor();
    // A 1600 x 1200 screen at scale 2 gives 800 x 600 units, starting at (-400, -300); that corner
    // maps back to pixel 2 x -400 + 800 = 0.
    Vector2 size = screen / k;
    rect = Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
    toScreen = glm::mat3(1.0f);
    toScreen[0][0] = k;
    toScreen[1][1] = k;
    toScreen[2] = glm::vec3(screen * 0.5f, 1.0f);
}

}  // namespace salto
