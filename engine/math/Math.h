#pragma once
// Vector types and rotation helpers shared by every layer. Rotations follow one convention:
// Euler angles in degrees, applied about z, then x, then y (q = qY * qX * qZ).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace salto {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static Color Lerp(const Color& a, const Color& b, float t);
};

namespace math {

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;

inline const Vector3 kUp{0, 1, 0};
inline const Vector3 kRight{1, 0, 0};
inline const Vector3 kForward{0, 0, 1};

inline Quaternion Identity() { return Quaternion(1, 0, 0, 0); }

// Rotation of `degrees` about `axis` (normalised here).
Quaternion AngleAxis(float degrees, const Vector3& axis);
// Euler degrees (z applied first, then x, then y) to a rotation.
Quaternion Euler(const Vector3& degrees);
inline Quaternion Euler(float x, float y, float z) { return Euler(Vector3(x, y, z)); }
// Rotation back to Euler degrees, each component in [0, 360).
Vector3 ToEuler(const Quaternion& q);
// Normalised linear interpolation of rotations, taking the short way round.
Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
float Lerp(float a, float b, float t);
float Clamp01(float v);
float Clamp(float v, float lo, float hi);
// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
// Angle in degrees between two vectors, in [0, 180].
float Angle(const Vector3& a, const Vector3& b);
// Signed angle in degrees from `from` to `to` about `axis`.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
// Wraps an angle in degrees into [0, 360).
float Repeat360(float degrees);
// Wraps an angle in degrees into (-180, 180].
float DeltaAngle(float current, float target);

inline Vector3 Up(const Quaternion& q) { return q * kUp; }
inline Vector3 Right(const Quaternion& q) { return q * kRight; }
inline Vector3 Forward(const Quaternion& q) { return q * kForward; }

// Vectors are equal when their squared distance is below 1e-10.
bool Equal(const Vector3& a, const Vector3& b);
float SqrMagnitude(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);

}  // namespace math
}  // namespace salto
