#include "game/ui/MenuCharacterPreview.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/character/CameraController.h"
#include "game/character/CharacterStyleManager.h"
#include "game/world/GameLocation.h"
#include "game/world/LocationLoader.h"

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
    // Set by the menu the page sits in; a page on its own has none to hide.
    r.Field("_menuBackground", _menuBackground);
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

    if (_menuBackground && _menuBackground->activeSelf()) {
        _hiddenBackground = _menuBackground;
        _hiddenBackground->SetActive(false);
    }
    GameLocation* location = LocationLoader::CurrentLocation();
    if (location && !location->gameObject()->activeSelf()) {
        _shownLocation = location;
        location->gameObject()->SetActive(true);
        // The day or night chosen in the menu, as the next level will show it.
        location->Reload();
    }
}

void MenuCharacterPreview::OnDisable() {
    if (!_model) return;
    _model->SetLocalRotation(_savedModelRotation);
    _camera->transform()->SetPositionAndRotation(_savedCameraPosition, _savedCameraRotation);
    _camera->SetFieldOfView(_savedFieldOfView);
    if (_cameraController) _cameraController->SetEnabled(_controllerWasEnabled);
    if (_hiddenBackground) _hiddenBackground->SetActive(true);
    // A location unloaded since (a level in another place is on its way) is no longer current.
    if (_shownLocation && LocationLoader::CurrentLocation() == _shownLocation) _shownLocation->gameObject()->SetActive(false);
    _hiddenBackground = nullptr;
    _shownLocation = nullptr;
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
