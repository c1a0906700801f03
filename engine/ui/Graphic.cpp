/*
 * Reads the fields that graphics share and finds a graphic's rectangle and canvas.
 */
#include "engine/ui/Graphic.h"

#include "engine/assets/Reflect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace salto {

void Graphic::ReflectGraphic(Reflector& r) {
    r.Field("color", _color);
    r.Field("raycastTarget", _raycastTarget);
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

// Starts at the graphic's own object; the outermost canvas replaces any nearer one.
Canvas* Graphic::canvas() const {
    Canvas* root = nullptr;
    for (Object* o = gameObject(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace salto
