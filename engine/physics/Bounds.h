/*
 * Stores a box as centre and half size, deriving its corners on demand and testing points and
 * other boxes against it.
 */
#pragma once
// An axis-aligned box in world space, as colliders report it.
#include "engine/math/Math.h"

namespace salto {

struct Bounds {
    Vector3 center{0};
    Vector3 extents{0};  // half the size

    Bounds() = default;
    // Takes the full size, not the half: corners 0 and 4 on an axis give centre 2 and extents 2.
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& min, const Vector3& max) { return Bounds((min + max) * 0.5f, max - min); }

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    bool Contains(const Vector3& p) const {
        Vector3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    // Boxes overlap when their centres are no further apart than the summed half sizes on every
    // axis; touching counts.
    bool Intersects(const Bounds& o) const {
        Vector3 d = glm::abs(center - o.center), e = extents + o.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
};

}  // namespace salto
