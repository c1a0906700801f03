/*
 * Moves a set of pictures sideways every frame and returns each one to the left end of the range
 * once it has reached the right end. Awake draws one speed per picture, and Update pairs speed i
 * with picture i, so the two lists must keep the same length and order.
 */
#include "game/ui/MenuBackgroundAnimationSystem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace salto {

SALTO_REGISTER_COMPONENT(MenuBackgroundAnimationSystem);

void MenuBackgroundAnimationSystem::Reflect(Reflector& r) {
    r.Field("_translatePositionSpeedMin", _translatePositionSpeedMin);
    r.Field("_translatePositionSpeedMax", _translatePositionSpeedMax);
    r.Field("_minAnchorPositionX", _minAnchorPositionX);
    r.Field("_maxAnchorPositionX", _maxAnchorPositionX);
    r.Required("_animationImagesRectT", _animationImagesRectT);
    r.Check(_translatePositionSpeedMin <= _translatePositionSpeedMax, "_translatePositionSpeedMax",
            "the highest speed must not be below the lowest");
    r.Check(_minAnchorPositionX < _maxAnchorPositionX, "_maxAnchorPositionX",
            "the pictures' range must end right of where it starts");
}

void MenuBackgroundAnimationSystem::Awake() {
    // Cleared first, so that running Awake again replaces the speeds instead of appending to them.
    _animationImagesSpeed.clear();
    _animationImagesSpeed.reserve(_animationImagesRectT.size());
    for (std::size_t i = 0; i < _animationImagesRectT.size(); ++i)
        _animationImagesSpeed.push_back(Random::Range(_translatePositionSpeedMin, _translatePositionSpeedMax));
}

void MenuBackgroundAnimationSystem::Update() {
    for (std::size_t i = 0; i < _animationImagesRectT.size(); ++i) {
        RectTransform* picture = _animationImagesRectT[i];
        _vec2 = picture->anchoredPosition();
        // The step may pass the right end by part of a frame, and the jump back comes on the next
        // one: from 999.99 at speed 1.5 and 0.02 s, x becomes 1000.02, then -1000.
        if (_vec2.x < _maxAnchorPositionX) _vec2.x += _animationImagesSpeed[i] * Time::deltaTime();
        else _vec2.x = _minAnchorPositionX;
        picture->SetAnchoredPosition(_vec2);
    }
}

}  // namespace salto
