#include "game/character/CameraController.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/data/SettingsManager.h"

namespace salto {

namespace {

// Half the screen height, less the margin kept clear, per metre of depth in front of the camera.
float UsableHalfHeightPerMetre(float fieldOfView) {
    return std::tan(fieldOfView * math::DEG2RAD * 0.5f) * (1.0f - CameraController::START_MARGIN);
}

}  // namespace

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

float CameraController::fieldOfView() const { return _camera ? _camera->fieldOfView() : Camera::DEFAULT_FIELD_OF_VIEW; }

void CameraController::SetOffset(Vector3 offset) { _offset = offset; }

float CameraController::GoalY(float targetY, float landingY, float offsetY, float minY) {
    // The half comes from absolute values: for coordinates of equal sign it is the midpoint.
    const float v = 0.5f * std::fabs(std::fabs(targetY) - std::fabs(landingY));
    float gy = targetY > landingY ? landingY + v : landingY - v;
    gy -= offsetY;
    return gy < minY ? minY : gy;
}

float CameraController::DepthToShowStart(float depth, float fieldOfView, const Vector3& start, float reachTop,
                                         float reachPelvis, const Vector3& landingPoint, float offsetY, float minY) {
    const float lookY = GoalY(start.y + reachPelvis, landingPoint.y, offsetY, minY);
    const float above = start.y + reachTop - lookY;
    const float below = lookY - landingPoint.y;
    const float halfHeightPerMetre = UsableHalfHeightPerMetre(fieldOfView);
    const float needed = std::max(above, below) / halfHeightPerMetre;
    return needed > depth ? needed : depth;
}

void CameraController::SetJumpLandingPoint(Vector3 landingPoint) { _landingPoint = landingPoint; }

void CameraController::SetMinY(float minY) { _minY = minY; }

void CameraController::SetTarget(Transform* target) {
    _target = target;
    // A band belongs to the start it was set for; a replay or the menu follows without one.
    _keepInView = false;
    _covers.fill(nullptr);
}

void CameraController::SetTargetWithFastTranslate() {
    isLerp = false;
    FollowTarget();
    isLerp = true;
}

void CameraController::KeepInView(float bottomY, float topY, float centreX, float halfWidth) {
    _keepInView = true;
    _keepBottomY = bottomY;
    _keepTopY = topY;
    _keepCentreX = centreX;
    _keepHalfWidth = halfWidth;
}

void CameraController::StopKeepingInView() { _keepInView = false; }

void CameraController::SetCovers(std::span<RectTransform* const> covers) {
    _covers.fill(nullptr);
    std::copy_n(covers.begin(), std::min(covers.size(), _covers.size()), _covers.begin());
}

void CameraController::FollowTarget() {
    if (!_target) return;
    const Vector3 t = _target->position();
    const Vector3& l = _landingPoint;

    // The halves come from absolute values: for coordinates of equal sign they are the midpoints.
    const float h = 0.5f * std::fabs(std::fabs(l.x) - std::fabs(t.x));
    float gx = t.x < l.x ? t.x + h : t.x - h;
    gx -= _offset.x;

    const float gy = GoalY(t.y, l.y, _offset.y, _minY);

    const float gz = t.z - _offset.z;
    const Vector3 goal(gx, gy, gz);

    Vector3 next = goal;
    if (isLerp) {
        float s = _lerpSpeed * Time::deltaTime();
        s = s < 0.0f ? 0.0f : (s > 1.0f ? 1.0f : s);
        const Vector3 current = transform()->position();
        next = current + (goal - current) * s;
    }
    // The glide from a low landing starts far below a high start: the camera is lifted (or lowered)
    // just enough to show the figure, and glides on from there.
    // Sideways the same, on the narrowest screen laid out for: the figure reaches as far from its
    // pelvis to the side as its highest point is above it.
    const float depth = t.z - next.z;
    if (_keepInView && depth > 0.0f) {
        const float halfHeightPerMetre = UsableHalfHeightPerMetre(fieldOfView());
        const float halfHeight = depth * halfHeightPerMetre;
        if (next.y < _keepTopY - halfHeight) next.y = _keepTopY - halfHeight;
        else if (next.y > _keepBottomY + halfHeight) next.y = _keepBottomY + halfHeight;
        const float bodyReach = _keepTopY - t.y;
        const float sideways = std::max(0.0f, halfHeight * SettingsManager::NARROWEST_SCREEN_ASPECT - bodyReach);
        next.x = std::clamp(next.x, t.x - sideways, t.x + sideways);
        next.y = ClearOfCovers(next, depth);
    }
    transform()->SetPosition(next);
}

float CameraController::ClearOfCovers(const Vector3& camera, float depth) const {
    const Vector2 screen = Canvas::screenSize();
    if (screen.x <= 0 || screen.y <= 0) return camera.y;
    // In half views from the middle of the screen, as the covers' corners are turned into below.
    const float halfView = depth * std::tan(fieldOfView() * math::DEG2RAD * 0.5f);
    const float halfWidth = halfView * screen.x / screen.y;
    const float left = (_keepCentreX - _keepHalfWidth - camera.x) / halfWidth;
    const float right = (_keepCentreX + _keepHalfWidth - camera.x) / halfWidth;
    const Vector2 halfScreen = screen * 0.5f;
    float y = camera.y;
    for (const RectTransform* cover : _covers) {
        if (!cover || !cover->gameObject()->activeInHierarchy()) continue;
        Vector2 corners[4];
        cover->GetScreenCorners(corners);
        const Vector2 lo = corners[0] / halfScreen - 1.0f, hi = corners[2] / halfScreen - 1.0f;
        if (right < lo.x - START_MARGIN || left > hi.x + START_MARGIN) continue;
        // Rising only ever lowers the figure in view, so no cover passed before is run into again.
        y = std::max(y, _keepTopY - (lo.y - START_MARGIN) * halfView);
    }
    return y;
}

}  // namespace salto
