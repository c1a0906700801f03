#pragma once
// The game camera during a jump: keeps both the followed body and the landing point in view,
// halfway between them, never below the jump's floor, at a fixed depth in front of the body.
// Follows after every frame's updates, so it sees the body's pose of the same frame.
#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"

namespace salto {

class Camera;

class CameraController : public Component {
public:
    void Reflect(Reflector& r) override;
    void LateUpdate() override;

    void SetEulerAngles(Vector3 eulerAngles);
    void SetFieldOfView(float newValue);
    void SetOffset(Vector3 offset);
    void SetJumpLandingPoint(Vector3 landingPoint);
    void SetMinY(float minY);
    // None stops the camera where it is.
    void SetTarget(Transform* target);
    // Puts the camera on its goal at once, for a jump start or a replay.
    void SetTargetWithFastTranslate();

    bool isLerp = true;

private:
    void FollowTarget();

    Camera* _camera = nullptr;
    float _lerpSpeed = 1.0f;
    Transform* _target = nullptr;
    Vector3 _offset{0};
    Vector3 _landingPoint{0};
    float _minY = 0.0f;
};

}  // namespace salto
