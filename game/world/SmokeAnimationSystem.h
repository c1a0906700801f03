#pragma once
// The dust puff at a landing point or a point of impact, an animator-driven burst: PlayAnimation
// starts the "SmokeEffect" state from its beginning, also when a burst is still running.
#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"

namespace salto {

class Animator;

class SmokeAnimationSystem : public Component {
public:
    static constexpr const char* STATE_NAME = "SmokeEffect";

    void Reflect(Reflector& r) override;
    void PlayAnimation();

private:
    Animator* _currentAnimator = nullptr;
};

}  // namespace salto
