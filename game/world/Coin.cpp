#include "game/world/Coin.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace salto {

SALTO_REGISTER_COMPONENT(Coin);

void Coin::Reflect(Reflector& r) {
    r.Required("_coinTransform", _coinTransform);
    r.Field("_rotateDirection", _rotateDirection);
}

void Coin::Update() {
    if (!_coinTransform) return;
    // Local axes, so the spin stays about the coin's own face normal wherever it is placed.
    _coinTransform->Rotate(_rotateDirection * (COIN_ROTATE_SPEED * Time::deltaTime()));
}

}  // namespace salto
