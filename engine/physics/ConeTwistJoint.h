#pragma once
// A ball joint for shoulders, hips and the neck: twist about `axis` within +-twistSpan, swing of the
// axis within an elliptic cone of half-angles swingSpan1 (about `swingAxis`) and swingSpan2 (about
// axis x swingAxis). Angles in degrees from the rest pose.
#include "engine/physics/Joint.h"

namespace salto {

class ConeTwistJoint : public Joint {
public:
    const Vector3& swingAxis() const { return _swingAxis; }
    void SetSwingAxis(const Vector3& a);
    float swingSpan1() const { return _swingSpan1; }
    float swingSpan2() const { return _swingSpan2; }
    float twistSpan() const { return _twistSpan; }
    void SetLimits(float swingSpan1, float swingSpan2, float twistSpan);

    void Reflect(Reflector& r) override;

private:
    Vector3 _swingAxis{0, 1, 0};
    float _swingSpan1 = 45.0f;
    float _swingSpan2 = 45.0f;
    float _twistSpan = 45.0f;
};

}  // namespace salto
