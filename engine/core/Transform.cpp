/*
 * Keeps each node's local position, rotation and scale, and works out world values from them
 * lazily along the parent chain. Setters write local values, bump stamps and call MarkDirty, which
 * flags the whole subtree; getters then go through UpdateRotation or UpdateMatrix, which bring the
 * ancestors up to date first and cache the result. World-space setters convert into the parent's
 * space and store local values, so the local pose stays the one source. SetParent relinks the tree
 * and can re-derive the local pose to hold the world one.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace salto {

namespace {

// parent * local for two affine matrices (last row 0 0 0 1), summed in the same order as glm's full
// product, so the numbers are the same; the terms that multiply the zero row are left out.
Matrix4 AffineProduct(const Matrix4& a, const Matrix4& b) {
    // Matrices are indexed by column: b[3] is the local translation, and a[3] is added only there
    // because only that column ends in 1.
    return Matrix4(a[0] * b[0][0] + a[1] * b[0][1] + a[2] * b[0][2],
                   a[0] * b[1][0] + a[1] * b[1][1] + a[2] * b[1][2],
                   a[0] * b[2][0] + a[1] * b[2][1] + a[2] * b[2][2],
                   a[0] * b[3][0] + a[1] * b[3][1] + a[2] * b[3][2] + a[3]);
}

}  // namespace

// Goes down the subtree even where nodes are already dirty, since each _changeStamp has to move
// for WorldToLocal to notice that an ancestor changed.
void Transform::MarkDirty() {
    _rotationDirty = true;
    _matrixDirty = true;
    ++_changeStamp;
    if (_static) ++_staticChanges;
    for (Transform* c : _children) c->MarkDirty();
}

// Rotation has its own flag and parent walk, so it can be read without building matrices, and
// scale never enters it. Normalizing at each level keeps rounding errors from growing down a deep
// chain.
void Transform::UpdateRotation() const {
    if (!_rotationDirty) return;
    if (_parent) {
        _parent->UpdateRotation();
        _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
    } else {
        _worldRotation = _localRotation;
    }
    _rotationDirty = false;
}

void Transform::UpdateMatrix() const {
    if (!_matrixDirty) return;
    // Translation * rotation * scale written out: the same numbers as the three matrix products,
    // without two full 4x4 multiplications on every pose that moved.
    Matrix4 local = glm::mat4_cast(_localRotation);
    // Scaling the columns equals multiplying by a scale matrix on the right, so scale acts along
    // the node's own axes, before rotation.
    local[0] *= _localScale.x;
    local[1] *= _localScale.y;
    local[2] *= _localScale.z;
    local[3] = Vector4(_localPosition, 1);
    if (_parent) {
        _parent->UpdateMatrix();
        _world = AffineProduct(_parent->_world, local);
        _worldPosition = Vector3(_world[3]);
    } else {
        _world = local;
        _worldPosition = _localPosition;
    }
    _matrixDirty = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    ++_localStamp;
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    ++_localStamp;
    _localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    ++_localStamp;
    _localScale = s;
    ++_scaleChanges;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    ++_localStamp;
    _localPosition = p;
    _localRotation = glm::normalize(q);
    MarkDirty();
}

Vector3 Transform::position() const {
    UpdateMatrix();
    return _worldPosition;
}
Quaternion Transform::rotation() const {
    UpdateRotation();
    return _worldRotation;
}
// Multiplies per axis up the chain and ignores the rotations between levels, so below a rotated,
// unevenly scaled parent the result is only an approximation.
Vector3 Transform::lossyScale() const {
    Vector3 s = _localScale;
    for (Transform* p = _parent; p; p = p->_parent) s *= p->_localScale;
    return s;
}
const Matrix4& Transform::localToWorldMatrix() const {
    UpdateMatrix();
    return _world;
}

// The inverse is rebuilt only when _changeStamp has moved since the last one; the flag covers the
// first call, when no inverse has been stored yet.
const Matrix4& Transform::WorldToLocal() const {
    if (!_worldInverseKnown || _worldInverseStamp != _changeStamp) {
        _worldInverse = glm::inverse(localToWorldMatrix());
        _worldInverseStamp = _changeStamp;
        _worldInverseKnown = true;
    }
    return _worldInverse;
}

Vector3 Transform::LocalPositionFor(const Vector3& worldPosition) const {
    return _parent ? Vector3(_parent->WorldToLocal() * Vector4(worldPosition, 1)) : worldPosition;
}
Quaternion Transform::LocalRotationFor(const Quaternion& worldRotation) const {
    return glm::normalize(_parent ? glm::inverse(_parent->rotation()) * worldRotation : worldRotation);
}

void Transform::SetPosition(const Vector3& p) {
    ++_localStamp;
    _localPosition = LocalPositionFor(p);
    MarkDirty();
}
void Transform::SetRotation(const Quaternion& q) {
    ++_localStamp;
    _localRotation = LocalRotationFor(q);
    MarkDirty();
}
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    ++_localStamp;
    // Both local values depend only on the parent, so the subtree is marked once, not twice.
    _localPosition = LocalPositionFor(p);
    _localRotation = LocalRotationFor(q);
    MarkDirty();
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
    // A turn by nothing (a frozen frame's rotation) leaves the pose exactly as it is: going through
    // world space and back would move it by rounding, and mark it as set by code.
    if (degrees == 0) return;
    Quaternion q = math::AngleAxis(degrees, axis);
    Vector3 pos = position();
    Quaternion rot = rotation();
    // Turns the offset from the point, then adds the point back: a half turn about z around
    // (1,0,0) takes (3,0,0) to (-1,0,0).
    SetPosition(point + q * (pos - point));
    SetRotation(q * rot);
}

void Transform::Rotate(const Vector3& axis, float degrees) {
    if (degrees == 0) return;
    // Multiplying on the right turns about the node's own axes rather than the parent's.
    SetLocalRotation(_localRotation * math::AngleAxis(degrees, axis));
}
void Transform::Rotate(const Vector3& e) { SetLocalRotation(_localRotation * math::Euler(e)); }

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(WorldToLocal() * Vector4(p, 1));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // The world pose has to be read before relinking; afterwards the same getters would answer
    // relative to the new parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (_parent) {
        auto& sib = _parent->_children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    _parent = parent;
    if (_parent) _parent->_children.push_back(this);
    ++_localStamp;
    ++_hierarchyVersion;
    ++_scaleChanges;
    if (worldPositionStays) {
        Vector3 ps = _parent ? _parent->lossyScale() : Vector3(1);
        _localScale = ws / glm::max(ps, Vector3(1e-12f));
        MarkDirty();
        SetPosition(wp);
        SetRotation(wr);
    } else {
        MarkDirty();
    }
    _object->OnParentChanged();
}

// Walks one name per level: "Character/Hips" looks for a child "Character", then for "Hips" below
// it. The first child with a matching name is taken without backtracking, so a later sibling of
// the same name is not searched. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->_object->name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* t) const {
    for (const Transform* p = this; p; p = p->_parent)
        if (p == t) return true;
    return false;
}

std::size_t Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    auto& sib = _parent->_children;
    return static_cast<std::size_t>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
    if (!_parent) return;
    auto& sib = _parent->_children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    // The index counts positions after removal: moving A to 1 in A, B, C leaves B, C and gives B,
    // A, C. Larger values are clamped to the end.
    index = std::min(index, sib.size());
    sib.insert(sib.begin() + static_cast<std::ptrdiff_t>(index), this);
}

// The cast gives the largest size_t, which SetSiblingIndex clamps to the end.
void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<std::size_t>(-1)); }

}  // namespace salto
