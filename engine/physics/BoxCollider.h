/*
 * Declares a box-shaped Collider, a unit cube about the object's origin by default, whose setters
 * keep the physics side informed of changes.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace salto {

class BoxCollider : public Collider {
public:
    const Vector3& center() const { return _center; }
    void SetCenter(const Vector3& c);
    const Vector3& size() const { return _size; }
    void SetSize(const Vector3& s);

    ColliderGeometry geometry() const override;
    void Reflect(Reflector& r) override;

private:
    Vector3 _center{0};
    Vector3 _size{1};
};

}  // namespace salto
