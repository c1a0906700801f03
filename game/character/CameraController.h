#pragma once
// The game camera during a jump: keeps both the followed body and the landing point in view,
// halfway between them, never below the jump's floor, at a fixed depth in front of the body.
// Follows after every frame's updates, so it sees the body's pose of the same frame.
#include <array>
#include <span>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"

namespace salto {

class Camera;
class RectTransform;

class CameraController : public Component {
public:
    // How much of the half view height stays clear between the figure on a start and the view's
    // edges, and below the interface elements that cover the view's top (see SetCovers).
    static constexpr float START_MARGIN = 0.15f;
    static constexpr std::size_t MAX_COVERS = 8;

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
    // glide from the jump before; StopKeepingInView at the take-off leaves the camera in flight
    // alone. Set after SetTarget. As it winds up, the figure stays within `halfWidth` of `centreX`
    // (used for SetCovers).
    void KeepInView(float bottomY, float topY, float centreX, float halfWidth);
    void StopKeepingInView();
    // Interface elements along the top of the screen (the gameplay page's score panel and buttons).
    // While a start is kept in view, the camera also rises until the figure is START_MARGIN below
    // each one that shows and that it stands under: seen from the side the last landing left it, a
    // high start would otherwise glide in under the score panel. Read every frame while a start is
    // kept in view, as elements show, hide and move. At most MAX_COVERS; nulls are skipped. Set
    // after KeepInView: SetTarget forgets them.
    void SetCovers(std::span<RectTransform* const> covers);

    bool isLerp = true;

private:
    void FollowTarget();
    // The lowest height for the camera at `depth` that keeps the figure (the kept band, as wide as
    // given to KeepInView) below every cover it is under.
    float ClearOfCovers(const Vector3& camera, float depth) const;

    Camera* _camera = nullptr;
    float _lerpSpeed = 1.0f;
    Transform* _target = nullptr;
    Vector3 _offset{0};
    Vector3 _landingPoint{0};
    float _minY = 0.0f;
    bool _keepInView = false;
    float _keepBottomY = 0.0f;
    float _keepTopY = 0.0f;
    float _keepCentreX = 0.0f;
    float _keepHalfWidth = 0.0f;
    std::array<RectTransform*, MAX_COVERS> _covers{};
};

}  // namespace salto
