#pragma once
// Runs every active, enabled animator once per frame in the Animate phase, in the order they woke.
#include <vector>

#include "engine/core/Runtime.h"

namespace salto {

class Animator;

class AnimationSystem : public EngineSystem {
public:
    void Animate(float dt) override;
    void OnObjectDestroyed(Object& object) override;

    void Register(Animator* animator);
    void Unregister(Animator* animator);
    std::size_t animatorCount() const;

private:
    std::vector<Animator*> _animators;  // null where one left; compacted outside Animate
    bool _animating = false;
    bool _hasHoles = false;
};

}  // namespace salto
