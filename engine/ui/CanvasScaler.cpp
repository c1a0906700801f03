#include "engine/ui/CanvasScaler.h"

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
    // Matches the height: the same layout fills any screen height, and wider screens show more width.
    if (referenceResolution.y <= 0 || screenSize.y <= 0) return 1.0f;
    return screenSize.y / referenceResolution.y;
}

float CanvasScaler::scaleFactor() const { return ScaleFactorFor(Canvas::screenSize(), _referenceResolution); }

}  // namespace salto
