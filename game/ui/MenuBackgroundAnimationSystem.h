#pragma once
// The menu's background: layered landscape pictures that slide slowly towards +x, each at its own
// speed drawn when the menu is created, and wrap from the right end back to the left.
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace salto {

class RectTransform;

class MenuBackgroundAnimationSystem : public Component {
public:
    const std::vector<float>& animationImagesSpeed() const { return _animationImagesSpeed; }

    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;

private:
    float _translatePositionSpeedMin = 1.0f;
    float _translatePositionSpeedMax = 1.5f;
    float _minAnchorPositionX = -1000.0f;
    float _maxAnchorPositionX = 1000.0f;
    std::vector<RectTransform*> _animationImagesRectT;
    std::vector<float> _animationImagesSpeed;
    Vector2 _vec2{0.0f};
};

}  // namespace salto
