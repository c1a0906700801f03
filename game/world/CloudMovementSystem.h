#pragma once
// The location's clouds: they drift towards -x in game time and wrap from minX back to maxX, and
// take the day or night colour the location gives them. Nothing but the picture depends on where
// they are, so they stand still while nobody watches it (headless runs).
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace salto {

class SpriteRenderer;

class CloudMovementSystem : public Component {
public:
    float speed = 1.0f;
    float minX = -100.0f;
    float maxX = 100.0f;

    void SetCloudsColor(const Color& newColor);

    void Reflect(Reflector& r) override;
    void Update() override;

private:
    std::vector<Transform*> _cloudTransforms;
    std::vector<SpriteRenderer*> _cloudRenderers;
    Vector3 _vec3{0.0f};
};

}  // namespace salto
