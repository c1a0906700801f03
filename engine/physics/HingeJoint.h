#pragma once
// Turns about `axis` through `anchor` only, optionally within `limits` (degrees from the rest pose).
#include "engine/physics/Joint.h"
#include "engine/physics/JointLimits.h"

namespace salto {

class HingeJoint : public Joint {
public:
    bool useLimits() const { return _useLimits; }
    void SetUseLimits(bool u);
    const JointLimits& limits() const { return _limits; }
    void SetLimits(const JointLimits& l);
    // Current angle from the rest pose, in degrees (0 while the joint is not built).
    float angle() const;

    void Reflect(Reflector& r) override;

private:
    bool _useLimits = false;
    JointLimits _limits;
};

}  // namespace salto
