/*
 * Tracks one press at a time through _isPressed, so a touch up is raised only after an accepted
 * touch down. Bindings run before the subscribers of the matching event. Disabling the component
 * or calling SetActiveState drops a running press without raising touch up, whereas an application
 * pause ends it with one. The tint follows the same state, using colours that Init captures before
 * the first change.
 */
#include "game/ui/TouchListener.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace salto {

SALTO_REGISTER_COMPONENT(TouchListener);

void TouchListener::Reflect(Reflector& r) {
    r.Field("activeOnAwake", activeOnAwake);
    r.Field("targetImages", targetImagesList);
    r.Field("touchDown", _touchDownBindings);
    r.Field("touchUp", _touchUpBindings);
    r.Field("OnClick", _onClickBindings);
}

void TouchListener::Awake() {
    _active = activeOnAwake;
    Init();
}

void TouchListener::OnEnable() {
    _isPressed = false;
    if (_active)
        DeactivatePressEffect();
    else
        ActivatePressEffect();
}

void TouchListener::OnDisable() { _isPressed = false; }

void TouchListener::OnApplicationPause(bool paused) {
    // A pause counts as the release of a held press. If the real pointer up still arrives later,
    // it finds _isPressed false and raises nothing more.
    if (!paused || !isActiveAndEnabled() || !_isPressed) return;
    _isPressed = false;
    if (_active) DeactivatePressEffect();
    RaiseTouchUp();
}

void TouchListener::Init() {
    // The start colours are captured just once; a second capture during a press would store the
    // press tint as the normal colour.
    if (_isInit) return;
    for (auto& t : targetImagesList)
        if (t.targetGraphic) t.startColor = t.targetGraphic->color();
    _isInit = true;
}

void TouchListener::ActivatePressEffect() {
    if (!_isInit) Init();
    for (auto& t : targetImagesList)
        if (t.targetGraphic) t.targetGraphic->SetColor(t.pressColor);
}

void TouchListener::DeactivatePressEffect() {
    if (!_isInit) Init();
    for (auto& t : targetImagesList)
        if (t.targetGraphic) t.targetGraphic->SetColor(t.startColor);
}

void TouchListener::SetActiveState(bool activeState) {
    _active = activeState;
    _isPressed = false;
    if (_active)
        DeactivatePressEffect();
    else
        ActivatePressEffect();
}

void TouchListener::RaiseTouchDown() {
    for (auto& b : _touchDownBindings) b.Invoke();
    touchDown.Raise();
}

void TouchListener::RaiseTouchUp() {
    for (auto& b : _touchUpBindings) b.Invoke();
    touchUp.Raise();
}

void TouchListener::OnPointerDown(PointerEventData&) {
    if (_isPressed || !_active) return;
    _isPressed = true;
    ActivatePressEffect();
    RaiseTouchDown();
}

void TouchListener::OnPointerUp(PointerEventData&) {
    if (!_active || !_isPressed) return;
    // Cleared before the callbacks run, so they already read the button as released.
    _isPressed = false;
    DeactivatePressEffect();
    RaiseTouchUp();
}

void TouchListener::OnPointerClick(PointerEventData& eventData) {
    if (!_active) return;
    // The point stays (0, 0) when nothing lies under the pointer, the object has no RectTransform
    // or the conversion fails; the click is raised regardless.
    Vector2 point{0, 0};
    if (Object* over = eventData.pointerCurrentRaycast.gameObject) {
        if (auto* rect = over->GetComponent<RectTransform>()) {
            Vector2 local;
            if (RectTransformUtility::ScreenPointToLocalPointInRectangle(rect, eventData.position, nullptr, local))
                point = local;
        }
    }
    for (auto& b : _onClickBindings) b.Invoke();
    OnClick.Raise(point);
}

}  // namespace salto
