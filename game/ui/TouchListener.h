#pragma once
// The touch button of every page: turns pointer down, up and click into its three callback lists,
// tints its images while pressed, and can be switched inactive (ignores touches, shows the press tint).
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"

namespace salto {

struct TargetGraphicsStruct {
    Image* targetGraphic = nullptr;
    Color startColor;
    Color pressColor;
    void Reflect(Reflector& r) {
        r.Required("targetGraphic", targetGraphic);
        r.Field("startColor", startColor);
        r.Field("pressColor", pressColor);
    }
};

using ClickPointEvent = Event<Vector2>;

class TouchListener : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    void Reflect(Reflector& r) override;

    // Callback lists: the bindings authored with the scene, then callbacks added by code.
    Event<> touchDown;
    Event<> touchUp;
    ClickPointEvent OnClick;

    void SetActiveState(bool activeState);
    bool GetActiveState() const { return _active; }
    bool GetPressedState() const { return _isPressed; }
    std::vector<TargetGraphicsStruct>& targetImages() { return targetImagesList; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerClick(PointerEventData& eventData) override;

    bool activeOnAwake = true;

private:
    void Init();
    void ActivatePressEffect();
    void DeactivatePressEffect();
    void RaiseTouchDown();
    void RaiseTouchUp();

    std::vector<TargetGraphicsStruct> targetImagesList;
    std::vector<Binding> _touchDownBindings;
    std::vector<Binding> _touchUpBindings;
    std::vector<Binding> _onClickBindings;
    bool _active = false;
    bool _isInit = false;
    bool _isPressed = false;
};

}  // namespace salto
