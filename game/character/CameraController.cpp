#include "game/character/CameraController.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace salto {

SALTO_REGISTER_COMPONENT(CameraController);

void CameraController::Reflect(Reflector& r) {
    r.Required("_camera", _camera);
    r.Field("_lerpSpeed", _lerpSpeed);
    r.Field("isLerp", isLerp);
}

void CameraController::LateUpdate() { FollowTarget(); }

void CameraController::SetEulerAngles(Vector3 eulerAngles) { transform()->SetEulerAngles(eulerAngles); }

void CameraController::SetFieldOfView(float newValue) {
    if (_camera) _camera->SetFieldOfView(newValue);
}

void CameraController::SetOffset(Vector3 offset) { _offset = offset; }

void CameraController::SetJumpLandingPoint(Vector3 landingPoint) { _landingPoint = landingPoint; }

void CameraController::SetMinY(float minY) { _minY = minY; }

void CameraController::SetTarget(Transform* target) { _target = target; }

void CameraController::SetTargetWithFastTranslate() {
    isLerp = false;
    FollowTarget();
    isLerp = true;
}

void CameraController::FollowTarget() {
    if (!_target) return;
    const Vector3 t = _target->position();
    const Vector3& l = _landingPoint;

    // The halves come from absolute values: for coordinates of equal sign they are the midpoints.
    const float h = 0.5f * std::fabs(std::fabs(l.x) - std::fabs(t.x));
    float gx = t.x < l.x ? t.x + h : t.x - h;
    gx -= _offset.x;

    const float v = 0.5f * std::fabs(std::fabs(t.y) - std::fabs(l.y));
    float gy = t.y > l.y ? l.y + v : l.y - v;
    gy -= _offset.y;
    if (gy < _minY) gy = _minY;

    const float gz = t.z - _offset.z;
    const Vector3 goal(gx, gy, gz);

    if (isLerp) {
        float s = _lerpSpeed * Time::deltaTime();
        s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
        const Vector3 current = transform()->position();
        transform()->SetPosition(current + (goal - current) * s);
    } else {
        transform()->SetPosition(goal);
    }
}

}  // namespace salto
