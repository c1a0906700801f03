#pragma once
// Scales the canvas on its object so that a layout made for `referenceResolution` keeps its
// proportions on every screen and always fits: the canvas height spans referenceResolution.y units
// and the width follows the screen's aspect ratio, unless the screen is narrower than the reference;
// then the width spans referenceResolution.x units and the height follows.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace salto {

class CanvasScaler : public Component {
public:
    static constexpr float DEFAULT_REFERENCE_WIDTH = 800.0f;
    static constexpr float DEFAULT_REFERENCE_HEIGHT = 600.0f;

    const Vector2& referenceResolution() const { return _referenceResolution; }
    // Non-positive sizes are ignored: they would make the canvas infinite.
    void SetReferenceResolution(const Vector2& resolution);

    // Screen pixels per canvas unit for this screen.
    float scaleFactor() const;
    static float ScaleFactorFor(const Vector2& screenSize, const Vector2& referenceResolution);

    void Reflect(Reflector& r) override;

private:
    Vector2 _referenceResolution{DEFAULT_REFERENCE_WIDTH, DEFAULT_REFERENCE_HEIGHT};
};

}  // namespace salto
