#pragma once
// The sparkle where the coin was collected, an animator-driven burst: PlayAnimation starts the
// "CoinCollectedEffect" state from its beginning, also when a burst is still running.
#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"

namespace salto {

class Animator;

class CoinCollectedAnimationSystem : public Component {
public:
    static constexpr const char* STATE_NAME = "CoinCollectedEffect";

    void Reflect(Reflector& r) override;
    void PlayAnimation();

private:
    Animator* _currentAnimator = nullptr;
};

}  // namespace salto
