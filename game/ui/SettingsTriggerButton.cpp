/*
 * Draws a switch in one of two looks. SetState holds no on/off value of its own: it picks a
 * colour, a side and a rotation for the state it is given, from values filled in by Reflect, and
 * can be called again with the same state without further change.
 */
#include "game/ui/SettingsTriggerButton.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace salto {

SALTO_REGISTER_COMPONENT(SettingsTriggerButton);

void SettingsTriggerButton::Reflect(Reflector& r) {
    r.Field("_buttonBackgroundColorTrueState", _buttonBackgroundColorTrueState);
    r.Field("_buttonBackgroundColorFalseState", _buttonBackgroundColorFalseState);
    r.Field("_buttonCarretColorTrueState", _buttonCarretColorTrueState);
    r.Field("_buttonCarretColorFalseState", _buttonCarretColorFalseState);
    r.Field("_buttonCarretIconColorTrueState", _buttonCarretIconColorTrueState);
    r.Field("_buttonCarretIconColorFalseState", _buttonCarretIconColorFalseState);
    r.Required("_buttonBackgroundImage", _buttonBackgroundImage);
    r.Required("_buttonCarretGradientImage", _buttonCarretGradientImage);
    r.Required("_buttonCarretImage", _buttonCarretImage);
    r.Required("_buttonCarretIconImage", _buttonCarretIconImage);
    r.Required("_buttonCarretGradientRectT", _buttonCarretGradientRectT);
    r.Required("_buttonCarretIconRectT", _buttonCarretIconRectT);
    r.Field("_carretIconEulerAnglesTrueState", _carretIconEulerAnglesTrueState);
    r.Field("_carretIconEulerAnglesFalseState", _carretIconEulerAnglesFalseState);
}

void SettingsTriggerButton::SetState(bool state) {
    _buttonBackgroundImage->SetColor(state ? _buttonBackgroundColorTrueState : _buttonBackgroundColorFalseState);
    // The knob's body and its gradient share one colour, so it is chosen once for both.
    const Color& knob = state ? _buttonCarretColorTrueState : _buttonCarretColorFalseState;
    _buttonCarretGradientImage->SetColor(knob);
    _buttonCarretImage->SetColor(knob);
    _buttonCarretIconImage->SetColor(state ? _buttonCarretIconColorTrueState : _buttonCarretIconColorFalseState);

    _vec2 = _buttonCarretGradientRectT->anchoredPosition();
    // The sign is set rather than flipped, so the result does not depend on the previous side:
    // from x = -30, true gives 30 and a second true still gives 30, while false gives -30. The
    // distance from the centre comes from the scene, and an x of 0 would leave the knob in the
    // middle for both states.
    _vec2.x = state ? std::abs(_vec2.x) : -std::abs(_vec2.x);
    _buttonCarretGradientRectT->SetAnchoredPosition(_vec2);

    _buttonCarretIconRectT->transform()->SetLocalEulerAngles(state ? _carretIconEulerAnglesTrueState
                                                                  : _carretIconEulerAnglesFalseState);
}

}  // namespace salto
