#include "game/world/FlagCrackerEffectSystem.h"

#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"

namespace salto {

SALTO_REGISTER_COMPONENT(FlagCrackerEffectSystem);

void FlagCrackerEffectSystem::Reflect(Reflector& r) { r.Required("_currentAnimator", _currentAnimator); }

void FlagCrackerEffectSystem::PlayAnimation() {
    if (!_currentAnimator) return;
    _currentAnimator->Play(STATE_NAME);
    // Apply the first pose now: a burst started late in the frame must not show its last pose once.
    _currentAnimator->Update(0.0f);
}

}  // namespace salto
