#pragma once
#include "engine/physics/Collider.h"

namespace salto {

// A capsule along one local axis; `height` is end to end, including both caps.
class CapsuleCollider : public Collider {
public:
    const Vector3& center() const { return _center; }
    void SetCenter(const Vector3& c);
    float radius() const { return _radius; }
    void SetRadius(float r);
    float height() const { return _height; }
    void SetHeight(float h);
    int direction() const { return _direction; }  // 0 x, 1 y, 2 z
    void SetDirection(int d);

    ColliderGeometry geometry() const override;
    void Reflect(Reflector& r) override;

private:
    Vector3 _center{0};
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};

}  // namespace salto
