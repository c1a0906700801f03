#pragma once
// Something with a tint an animator can key: UI images and sprite renderers implement it, so the
// animator needs neither the UI toolkit nor the renderer.
#include "engine/math/Math.h"

namespace salto {

class IColorTarget {
public:
    virtual ~IColorTarget() = default;
    virtual Color GetColor() const = 0;
    virtual void SetColor(const Color& color) = 0;
};

}  // namespace salto
