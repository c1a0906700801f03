#pragma once
// The coin a jump may offer: its visual spins in game time, so it slows in slow motion and freezes
// while the game is paused. The collider tagged "Coin" sits on the same object.
#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"

namespace salto {

class Coin : public Component {
public:
    static constexpr float COIN_ROTATE_SPEED = 50.0f;

    void Reflect(Reflector& r) override;
    void Update() override;

private:
    Transform* _coinTransform = nullptr;
    Vector3 _rotateDirection{0, 0, 1};
};

}  // namespace salto
