#pragma once
// Falling snow: each flake sinks in game time and starts again from the top once it falls below
// the lowest height, keeping its x and z. Only the picture shows the flakes, so they stand still
// while nobody watches it (headless runs).
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"

namespace salto {

class SnowfallSystem : public Component {
public:
    void Reflect(Reflector& r) override;
    void Update() override;

private:
    std::vector<Transform*> _snowflakes;
    float _snowfallSpeed = 1.0f;
    float _startFlakeLocalPositionY = 0;
    float _minFlakeLocalPositionY = 0;
};

}  // namespace salto
