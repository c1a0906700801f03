/*
 * Implements the rotation, interpolation and angle helpers as stateless functions. Degrees are
 * converted to radians on the way into glm and back on the way out. Repeat360 is the shared
 * wrapping step: ToEuler passes each component through it, and DeltaAngle builds its signed result
 * on it. Interpolations clamp t, so they don't extrapolate.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cmath>

namespace salto {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = math::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace math {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    float len = glm::length(axis);
    // A near-zero axis has no direction to normalise, so it gives no rotation rather than a
    // division by zero.
    if (len < 1e-12f) return Identity();
    return glm::angleAxis(degrees * DEG2RAD, axis / len);
}

Quaternion Euler(const Vector3& d) {
    // The axes are unit already: AngleAxis's normalising would divide by exactly 1.
    Quaternion qx = glm::angleAxis(d.x * DEG2RAD, kRight);
    Quaternion qy = glm::angleAxis(d.y * DEG2RAD, kUp);
    Quaternion qz = glm::angleAxis(d.z * DEG2RAD, kForward);
    return qy * qx * qz;
}

float Repeat360(float deg) {
    float r = std::fmod(deg, 360.0f);
    // fmod keeps the sign of its input: -30 stays -30 and becomes 330 here.
    if (r < 0) r += 360.0f;
    // A tiny negative such as -1e-9 rounds to exactly 360 in the addition above; this brings it to
    // 0 and keeps the range half open.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vector3 ToEuler(const Quaternion& qin) {
    // Decompose R = Ry * Rx * Rz. With m = rotation matrix (column-major glm),
    // m[2][1] (row 1, col 2) = -sin(x).
    Quaternion q = glm::normalize(qin);
    glm::mat3 m = glm::mat3_cast(q);
    // glm: m[col][row]
    float sx = -m[2][1];
    // Rounding can push the value just past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x, y, z;
    if (std::fabs(sx) < 0.9999995f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        x = sx > 0 ? PI / 2 : -PI / 2;
        z = 0;
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {Repeat360(x * RAD2DEG), Repeat360(y * RAD2DEG), Repeat360(z * RAD2DEG)};
}


Quaternion Nlerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = Clamp01(t);
    Quaternion b = bIn;
    // q and -q are the same rotation; flipping one when the dot product is negative blends along
    // the shorter arc.
    if (glm::dot(a, b) < 0) b = -b;
    Quaternion r(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t);
    return glm::normalize(r);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }

float Angle(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats q and -q as equal, so the result stays within 0 to 180.
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    return 2.0f * std::acos(d) * RAD2DEG;
}

float Angle(const Vector3& a, const Vector3& b) {
    float denom = std::sqrt(SqrMagnitude(a) * SqrMagnitude(b));
    if (denom < 1e-15f) return 0;
    float c = std::clamp(glm::dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * RAD2DEG;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    float a = Angle(from, to);
    // Only the sign of this product is used, so the axis need not be unit length; opposite vectors
    // give 0 here and so +180.
    float s = glm::dot(axis, glm::cross(from, to));
    return s < 0 ? -a : a;
}

float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference -340 wraps to 20; from 10 to 350 it is 340, which becomes -20
    // below.
    float d = Repeat360(target - current);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

bool Equal(const Vector3& a, const Vector3& b) { return SqrMagnitude(a - b) < 1e-10f; }
float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }

}  // namespace math
}  // namespace salto
