#pragma once
// The view the scene is drawn from. It looks along +z of its transform with +x to the right of the
// screen and +y up. The main camera is the first enabled camera on an active object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace salto {

class Camera : public Component {
public:
    static constexpr float DEFAULT_FIELD_OF_VIEW = 60.0f;

    // Vertical field of view in degrees, kept within (0, 180).
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return _near; }
    float farClipPlane() const { return _far; }
    // Keeps 0 < near < far.
    void SetClipPlanes(float nearPlane, float farPlane);
    // What the screen is cleared to before the scene is drawn.
    const Color& backgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& c) { _backgroundColor = c; }

    static Camera* main();

    // World to the camera's space, in the renderer's convention (OpenGL: looking along -z).
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix(float aspect) const;
    // Width over height of the screen the camera draws on.
    static float ScreenAspect();

    // Screen pixels (origin lower-left, y up) of a world point; z is the distance in front of the
    // camera along its forward axis (negative behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The world point at screen pixel (x, y) and distance z in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;

    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& all() { return _all; }

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float _fieldOfView = DEFAULT_FIELD_OF_VIEW;
    float _near = 0.3f;
    float _far = 1000.0f;
    Color _backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};

    static inline std::vector<Camera*> _all;
};

}  // namespace salto
