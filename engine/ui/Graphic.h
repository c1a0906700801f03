#pragma once
// Base of everything a canvas draws (images, texts): a colour and whether the element catches
// pointers. Graphics are drawn and hit only while active, enabled and under an enabled root canvas.
#include "engine/animation/IColorTarget.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace salto {

class RectTransform;
class Canvas;

class Graphic : public Component, public IColorTarget {
public:
    const Color& color() const { return _color; }
    Color GetColor() const override { return _color; }
    void SetColor(const Color& color) override { _color = color; }

    // Whether pointers stop at this graphic. A graphic that is not a target is invisible to
    // pointers: a press goes to whatever lies beneath it.
    bool raycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool target) { _raycastTarget = target; }
    // Whether a key's press (a KeyboardShortcut acting as a finger on its button) goes through this
    // target to what lies beneath, while touches still stop here. Off unless code turns it on.
    bool passesKeys() const { return _passesKeys; }
    void SetPassesKeys(bool passes) { _passesKeys = passes; }

    RectTransform* rectTransform() const;
    // The root canvas that draws this graphic, or null.
    Canvas* canvas() const;

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}
    void ReflectGraphic(Reflector& r);

private:
    Color _color{1, 1, 1, 1};
    bool _raycastTarget;
    bool _passesKeys = false;
};

}  // namespace salto
