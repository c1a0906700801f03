/*
 * Keeps the registered animators in one list and steps the active, enabled ones in the order of
 * that list. An animator that leaves has its slot set to null, and the list is closed up only
 * while no pass runs, so slots keep their index when an Update registers or removes animators.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"

namespace salto {

void AnimationSystem::Register(Animator* a) {
    if (std::find(_animators.begin(), _animators.end(), a) == _animators.end()) _animators.push_back(a);
}

void AnimationSystem::Unregister(Animator* a) {
    auto it = std::find(_animators.begin(), _animators.end(), a);
    if (it == _animators.end()) return;
    *it = nullptr;
    _hasHoles = true;
    if (!_animating) {
        _animators.erase(std::remove(_animators.begin(), _animators.end(), nullptr), _animators.end());
        _hasHoles = false;
    }
}

std::size_t AnimationSystem::animatorCount() const {
    return static_cast<std::size_t>(std::count_if(_animators.begin(), _animators.end(), [](Animator* a) { return a; }));
}

void AnimationSystem::Animate(float dt) {
    _animating = true;
    // Animators that wake during this pass (an active track showing an object) start next frame.
    std::size_t n = _animators.size();
    // Indexing rather than iterating survives the reallocation that a Register call made inside
    // Update can cause.
    for (std::size_t i = 0; i < n; ++i) {
        Animator* a = _animators[i];
        if (a && a->isActiveAndEnabled()) a->Update(dt);
    }
    _animating = false;
    if (_hasHoles) {
        _animators.erase(std::remove(_animators.begin(), _animators.end(), nullptr), _animators.end());
        _hasHoles = false;
    }
}

void AnimationSystem::OnObjectDestroyed(Object& object) {
    // A slot emptied during the current pass is still in the list here, hence the null check.
    for (Animator* a : _animators)
        if (a) a->ForgetObject(object);
}

}  // namespace salto
