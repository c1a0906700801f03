#pragma once
// The location's grass tufts, recoloured together by the location's day or night look.
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace salto {

class SpriteRenderer;

class GrassSystem : public Component {
public:
    void SetGrassColor(const Color& newGrassColor);

    void Reflect(Reflector& r) override;

private:
    std::vector<SpriteRenderer*> _grassSpriteRenderers;
};

}  // namespace salto
