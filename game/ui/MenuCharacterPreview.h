#pragma once
// Shows the dressed character on the clothes page: while the page is open, the main camera stands
// close in front of the real character (its controller paused), which turns slowly about its up
// axis; so every redress by the character style manager shows at once. Closing the page puts the
// camera, its controller and the character's facing back as they were. The menu's painted
// background covers the scene and the location is hidden behind the menu: while the page is open the
// background steps aside and the location shows, in its current look, around the character. Lives
// on the clothes page's root object, so the page's activation is the preview's.
#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace salto {

class Camera;
class CameraController;
class GameLocation;

class MenuCharacterPreview : public Component {
public:
    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool isShowing() const { return _model != nullptr; }
    Transform* model() const { return _model; }

private:
    // Camera pose from the character's root (at shoulder height): on the side the level's camera
    // sees it from, where the location is lit and built to be seen, far enough back for the whole
    // figure and the ground it stands on, shifted so that it stands in the page's free left half.
    Vector3 _cameraOffset{1.85f, -0.3f, -5.2f};
    Vector3 _cameraEulerAngles{3.0f, 0.0f, 0.0f};
    float _fieldOfView = 45.0f;
    float _turnSpeed = 30.0f;  // degrees per second of game time
    // The menu's painted background, which covers the scene.
    Object* _menuBackground = nullptr;

    Transform* _model = nullptr;
    Camera* _camera = nullptr;
    CameraController* _cameraController = nullptr;
    bool _controllerWasEnabled = false;
    Vector3 _savedCameraPosition{0};
    Quaternion _savedCameraRotation{1, 0, 0, 0};
    float _savedFieldOfView = 60.0f;
    Quaternion _savedModelRotation{1, 0, 0, 0};
    // What the preview showed or hid, to put back when the page closes.
    GameLocation* _shownLocation = nullptr;
    Object* _hiddenBackground = nullptr;
};

}  // namespace salto
