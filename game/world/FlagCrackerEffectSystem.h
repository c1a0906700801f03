#pragma once
// The confetti burst of a landing-zone flag, an animator-driven burst: PlayAnimation starts the
// "CrackerEffect" state from its beginning, also when a burst is still running.
#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"

namespace salto {

class Animator;

class FlagCrackerEffectSystem : public Component {
public:
    static constexpr const char* STATE_NAME = "CrackerEffect";

    void Reflect(Reflector& r) override;
    void PlayAnimation();

private:
    Animator* _currentAnimator = nullptr;
};

}  // namespace salto
