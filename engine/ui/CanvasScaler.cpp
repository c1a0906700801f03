#include "engine/ui/CanvasScaler.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/ui/Canvas.h"

namespace salto {

SALTO_REGISTER_COMPONENT(CanvasScaler);

void CanvasScaler::Reflect(Reflector& r) {
    r.Field("referenceResolution", _referenceResolution);
    r.Check(_referenceResolution.x > 0 && _referenceResolution.y > 0, "referenceResolution",
            "width and height must be above 0");
}

void CanvasScaler::SetReferenceResolution(const Vector2& resolution) {
    if (resolution.x > 0 && resolution.y > 0) _referenceResolution = resolution;
}

float CanvasScaler::ScaleFactorFor(const Vector2& screenSize, const Vector2& referenceResolution) {
    // Matches the height, so wider screens show more width around the same layout; a screen narrower
    // than the reference matches the width instead and shows more height, so the layout's whole width
    // (the 4:3 class's 1800 units) stays on screen rather than running off both sides.
    if (referenceResolution.y <= 0 || screenSize.y <= 0) return 1.0f;
    const float byHeight = screenSize.y / referenceResolution.y;
    if (referenceResolution.x <= 0 || screenSize.x <= 0) return byHeight;
    return std::min(byHeight, screenSize.x / referenceResolution.x);
}

float CanvasScaler::scaleFactor() const { return ScaleFactorFor(Canvas::screenSize(), _referenceResolution); }

}  // namespace salto
