/*
 * Declares a collider shaped as a sphere, whose centre and radius change through setters and reach
 * other code through the geometry() override.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace salto {

class SphereCollider : public Collider {
public:
    const Vector3& center() const { return _center; }
    void SetCenter(const Vector3& c);
    float radius() const { return _radius; }
    void SetRadius(float r);

    ColliderGeometry geometry() const override;
    void Reflect(Reflector& r) override;

private:
    Vector3 _center{0};
    float _radius = 0.5f;
};

}  // namespace salto
