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
    // How much of the half view height stays clear above the figure on a start: the gameplay page's
    // top buttons sit there.
    static constexpr float START_MARGIN = 0.15f;

    // The height FollowTarget looks at: halfway between the body and the landing point, less the
    // offset, never below minY.
    static float GoalY(float targetY, float landingY, float offsetY, float minY);
    // The depth that shows a jump's start whole: looking at GoalY, the figure's highest point before
    // the take-off (`reach` over `start`) stays START_MARGIN inside the top edge and the landing point
    // inside the bottom one. Never less than `depth`, the jump's own. A high start over a low landing
    // needs more than the usual depth.
    static float DepthToShowStart(float depth, float fieldOfView, const Vector3& start, float reachTop,
                                  float reachPelvis, const Vector3& landingPoint, float offsetY, float minY);

    void Reflect(Reflector& r) override;
    void LateUpdate() override;

    void SetEulerAngles(Vector3 eulerAngles);
    void SetFieldOfView(float newValue);
    float fieldOfView() const;
    void SetOffset(Vector3 offset);
    void SetJumpLandingPoint(Vector3 landingPoint);
    void SetMinY(float minY);
    // None stops the camera where it is. Ends a KeepInView.
    void SetTarget(Transform* target);
    // Puts the camera on its goal at once, for a jump start or a replay.
    void SetTargetWithFastTranslate();
    // While the figure waits on a start, heights from `bottomY` to `topY` and the figure's width stay
    // inside the view (with START_MARGIN clear at the edges) however far the camera still has to
    // glide from the jump before; StopKeepingInView at the take-off leaves the camera in flight alone. Set after SetTarget.
    void KeepInView(float bottomY, float topY);
    void StopKeepingInView();

    bool isLerp = true;

private:
    void FollowTarget();

    Camera* _camera = nullptr;
    float _lerpSpeed = 1.0f;
    Transform* _target = nullptr;
    Vector3 _offset{0};
    Vector3 _landingPoint{0};
    float _minY = 0.0f;
    bool _keepInView = false;
    float _keepBottomY = 0.0f;
    float _keepTopY = 0.0f;
};

}  // namespace salto
