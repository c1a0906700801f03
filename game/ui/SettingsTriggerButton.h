#pragma once
// An on/off switch of the settings page: a background, and a knob (with its gradient and an icon)
// that sits on the right when on and on the left when off, coloured and turned by its state.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace salto {

class Image;
class RectTransform;

class SettingsTriggerButton : public Component {
public:
    void Reflect(Reflector& r) override;
    void SetState(bool state);

private:
    Color _buttonBackgroundColorTrueState{0, 0, 0, 1};
    Color _buttonBackgroundColorFalseState{0, 0, 0, 1};
    Color _buttonCarretColorTrueState{0, 0, 0, 1};
    Color _buttonCarretColorFalseState{0, 0, 0, 1};
    Color _buttonCarretIconColorTrueState{0, 0, 0, 1};
    Color _buttonCarretIconColorFalseState{0, 0, 0, 1};
    Image* _buttonBackgroundImage = nullptr;
    Image* _buttonCarretGradientImage = nullptr;
    Image* _buttonCarretImage = nullptr;
    Image* _buttonCarretIconImage = nullptr;
    RectTransform* _buttonCarretGradientRectT = nullptr;
    RectTransform* _buttonCarretIconRectT = nullptr;
    Vector2 _vec2{0, 0};
    Vector3 _carretIconEulerAnglesTrueState{0, 0, 0};
    Vector3 _carretIconEulerAnglesFalseState{0, 0, 90};
};

}  // namespace salto
