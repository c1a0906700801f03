#pragma once
// Position, rotation and scale of an Object, relative to its parent. World values are cached and
// recomputed lazily after any change up the hierarchy: the world rotation and the world matrix
// (with the position) each on their own first read, so a part read only for its rotation (the jump
// recorder's) never builds a matrix.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace salto {

class Object;

class Transform {
public:
    explicit Transform(Object* owner) : _object(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object* gameObject() const { return _object; }

    // Local pose.
    const Vector3& localPosition() const { return _localPosition; }
    const Quaternion& localRotation() const { return _localRotation; }
    const Vector3& localScale() const { return _localScale; }
    Vector3 localEulerAngles() const { return math::ToEuler(_localRotation); }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(math::Euler(e)); }
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    // World pose.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return math::ToEuler(rotation()); }
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 up() const { return rotation() * math::kUp; }
    Vector3 right() const { return rotation() * math::kRight; }
    Vector3 forward() const { return rotation() * math::kForward; }

    // Turns about a world point and world axis.
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    // Turns about an axis in local space.
    void Rotate(const Vector3& axis, float degrees);
    void Rotate(const Vector3& eulerDegrees);  // local, z then x then y
    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }

    const Matrix4& localToWorldMatrix() const;

    // Hierarchy.
    Transform* parent() const { return _parent; }
    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return _children.size(); }
    Transform* GetChild(std::size_t i) const { return _children[i]; }
    const std::vector<Transform*>& children() const { return _children; }
    // Finds a descendant by a slash-separated path of names ("Hips/Spine/Head").
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* t) const;
    std::size_t GetSiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();

    // Bumped whenever this transform's world pose may have changed; lets systems such as physics
    // notice poses set by code.
    std::uint32_t changeStamp() const { return _changeStamp; }
    // Bumped only when this transform's own local pose, scale or parent is set: a pose relative to an
    // ancestor is unchanged while every transform between them keeps its stamp.
    std::uint32_t localStamp() const { return _localStamp; }
    // Bumped by every re-parenting anywhere; lets systems that cache ownership up the hierarchy
    // (physics: which body a collider belongs to) notice when to look again.
    static std::uint32_t hierarchyVersion() { return _hierarchyVersion; }
    // Bumped whenever a static object (see Object::SetStatic) moves; renderers that merged static
    // scenery look again when it changes.
    static std::uint32_t staticChangeCount() { return _staticChanges; }
    // Bumped by every local scale set and every re-parenting anywhere: while it stands still, every
    // lossyScale() is what it was (physics skips re-checking the scale its shapes were built at).
    static std::uint32_t scaleChangeCount() { return _scaleChanges; }

private:
    friend class Object;
    friend class Runtime;
    void MarkDirty();
    void UpdateRotation() const;
    void UpdateMatrix() const;
    // The inverse of the world matrix, kept until this transform or one above it changes: a child
    // placed in world space every frame under a parent that stands still does not invert it again.
    const Matrix4& WorldToLocal() const;
    // The local values that put this transform at a world pose under its current parent.
    Vector3 LocalPositionFor(const Vector3& worldPosition) const;
    Quaternion LocalRotationFor(const Quaternion& worldRotation) const;

    Object* _object;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector3 _localPosition{0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1};
    // Each stale since the last change here or up the hierarchy; a stale parent never has a fresh
    // child, because marking always walks the whole subtree.
    mutable bool _rotationDirty = true;
    mutable bool _matrixDirty = true;
    mutable Matrix4 _world{1};
    mutable Vector3 _worldPosition{0};
    mutable Quaternion _worldRotation{1, 0, 0, 0};
    mutable Matrix4 _worldInverse{1};
    mutable std::uint32_t _worldInverseStamp = 0;
    mutable bool _worldInverseKnown = false;
    std::uint32_t _changeStamp = 0;
    std::uint32_t _localStamp = 0;
    bool _static = false;
    static inline std::uint32_t _hierarchyVersion = 0;
    static inline std::uint32_t _staticChanges = 0;
    static inline std::uint32_t _scaleChanges = 0;
};

}  // namespace salto
