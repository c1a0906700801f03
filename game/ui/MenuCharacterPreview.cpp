#include "game/ui/MenuCharacterPreview.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/character/CameraController.h"
#include "game/character/CharacterStyleManager.h"

namespace salto {

SALTO_REGISTER_COMPONENT(MenuCharacterPreview);

namespace {
constexpr const char* MODEL_PATH = "Model";
}

void MenuCharacterPreview::Reflect(Reflector& r) {
    r.Field("_cameraOffset", _cameraOffset);
    r.Field("_cameraEulerAngles", _cameraEulerAngles);
    r.Field("_fieldOfView", _fieldOfView);
    r.Field("_turnSpeed", _turnSpeed);
}

void MenuCharacterPreview::OnEnable() {
    auto* style = runtime().FindComponent<CharacterStyleManager>(false);
    _camera = Camera::main();
    // No character or no camera (a scene without a level): the page works without the preview.
    if (!style || !_camera) return;
    _model = style->transform()->Find(MODEL_PATH);
    if (!_model) return;
    _cameraController = _camera->gameObject()->GetComponentInParent<CameraController>();
    if (_cameraController) {
        _controllerWasEnabled = _cameraController->enabled();
        _cameraController->SetEnabled(false);
    }
    Transform* cameraT = _camera->transform();
    _savedCameraPosition = cameraT->position();
    _savedCameraRotation = cameraT->rotation();
    _savedFieldOfView = _camera->fieldOfView();
    _savedModelRotation = _model->localRotation();
    cameraT->SetPositionAndRotation(style->transform()->position() + _cameraOffset, math::Euler(_cameraEulerAngles));
    _camera->SetFieldOfView(_fieldOfView);
}

void MenuCharacterPreview::OnDisable() {
    if (!_model) return;
    _model->SetLocalRotation(_savedModelRotation);
    _camera->transform()->SetPositionAndRotation(_savedCameraPosition, _savedCameraRotation);
    _camera->SetFieldOfView(_savedFieldOfView);
    if (_cameraController) _cameraController->SetEnabled(_controllerWasEnabled);
    _model = nullptr;
    _camera = nullptr;
    _cameraController = nullptr;
}

void MenuCharacterPreview::Update() {
    if (!_model) return;
    const Quaternion turn = math::AngleAxis(_turnSpeed * Time::deltaTime(), Vector3{0, 1, 0});
    _model->SetLocalRotation(turn * _model->localRotation());
}

}  // namespace salto
