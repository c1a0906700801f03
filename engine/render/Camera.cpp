/*
 * Converts between world space and screen pixels for a perspective camera and keeps the list of
 * enabled cameras. Projection to the screen goes through the view and projection matrices, while
 * the way back is worked out directly from the field of view and the transform. The enable and
 * disable callbacks maintain the shared list, whose first entry is the main camera.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"

namespace salto {

SALTO_REGISTER_COMPONENT(Camera);

// At 180 degrees the tangent of the half angle has no finite value, so the limit stays below it.
void Camera::SetFieldOfView(float degrees) { _fieldOfView = math::Clamp(degrees, 0.01f, 179.0f); }

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    // The near plane is settled first because the far one is measured from it: (0, 0) becomes
    // 0.0001 and 0.0001001.
    _near = std::max(nearPlane, 1e-4f);
    _far = std::max(farPlane, _near * 1.001f);
}

Camera* Camera::main() { return _all.empty() ? nullptr : _all.front(); }

Matrix4 Camera::ViewMatrix() const {
    Transform* t = transform();
    // Built from position and rotation only, so a scale on the object does not distort the view.
    Matrix4 world = glm::translate(Matrix4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    // Our cameras look along +z; OpenGL's along -z. Mirroring z keeps +x on the right.
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(world);
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
    return glm::perspective(_fieldOfView * math::DEG2RAD, aspect > 0 ? aspect : 1.0f, _near, _far);
}

float Camera::ScreenAspect() {
    int w = Device::screenWidth(), h = Device::screenHeight();
    return h > 0 ? static_cast<float>(w) / static_cast<float>(h) : 1.0f;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    Vector4 clip = ProjectionMatrix(ScreenAspect()) * ViewMatrix() * Vector4(world, 1.0f);
    float depth = glm::dot(world - transform()->position(), transform()->forward());
    float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    Vector2 ndc(clip.x / w, clip.y / w);
    return {(ndc.x + 1) * 0.5f * static_cast<float>(Device::screenWidth()),
            (ndc.y + 1) * 0.5f * static_cast<float>(Device::screenHeight()), depth};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    float w = static_cast<float>(Device::screenWidth()), h = static_cast<float>(Device::screenHeight());
    Vector2 ndc(w > 0 ? screen.x / w * 2 - 1 : 0, h > 0 ? screen.y / h * 2 - 1 : 0);
    float tanHalf = std::tan(_fieldOfView * math::DEG2RAD * 0.5f);
    // Undoes WorldToScreenPoint: at 60 degrees and distance 10, the top edge lies about 5.77 above
    // the centre, since the tangent of 30 degrees is about 0.577.
    Vector3 local(ndc.x * tanHalf * ScreenAspect() * screen.z, ndc.y * tanHalf * screen.z, screen.z);
    return transform()->position() + transform()->rotation() * local;
}

void Camera::Reflect(Reflector& r) {
    r.Field("fieldOfView", _fieldOfView);
    r.Field("nearClipPlane", _near);
    r.Field("farClipPlane", _far);
    r.Field("backgroundColor", _backgroundColor);
    // The fields are handed over directly, past the clamping setters, so their ranges are checked
    // here.
    r.Check(_fieldOfView > 0 && _fieldOfView < 180, "fieldOfView", "the field of view must lie between 0 and 180 degrees");
    r.Check(_near > 0, "nearClipPlane", "the near clip plane must be in front of the camera");
    r.Check(_far > _near, "farClipPlane", "the far clip plane must lie beyond the near one");
}

void Camera::OnEnable() {
    // Enabling twice must not list the camera twice. Removal likewise does nothing for a camera
    // that is not listed, so OnDestroy may follow OnDisable.
    if (std::find(_all.begin(), _all.end(), this) == _all.end()) _all.push_back(this);
}

void Camera::OnDisable() { _all.erase(std::remove(_all.begin(), _all.end(), this), _all.end()); }

void Camera::OnDestroy() { OnDisable(); }

}  // namespace salto
