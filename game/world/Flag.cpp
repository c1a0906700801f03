#include "game/world/Flag.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/world/FlagCrackerEffectSystem.h"

namespace salto {

SALTO_REGISTER_COMPONENT(Flag);

void Flag::Reflect(Reflector& r) { r.Required("_flagCrackerEffectSystem", _flagCrackerEffectSystem); }

void Flag::PlayCrackerAnimation() {
    if (!_flagCrackerEffectSystem) return;
    Object* effect = _flagCrackerEffectSystem->gameObject();
    // Hide and show again so a second landing starts the burst as fresh as the first one.
    if (effect->activeSelf()) effect->SetActive(false);
    effect->SetActive(true);
    _flagCrackerEffectSystem->PlayAnimation();
}

void Flag::StopCrackerAnimation() {
    if (!_flagCrackerEffectSystem) return;
    _flagCrackerEffectSystem->gameObject()->SetActive(false);
}

}  // namespace salto
