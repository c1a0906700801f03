#pragma once
// Angular limits of a hinge, in degrees about its axis.
namespace salto {

class Reflector;

struct JointLimits {
    float min = 0;
    float max = 0;
    void Reflect(Reflector& r);
};

}  // namespace salto
