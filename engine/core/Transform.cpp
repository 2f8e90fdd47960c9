/*
 * Stores the local pose as the truth and derives world matrix and rotation from it on demand.
 * Setters change the local pose and mark the subtree stale; world reads recompute through the
 * parents, and world setters convert into the parent's space first. Reparenting keeps the parent
 * pointer, the child lists and the scene's root list in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace rb {

void Transform::MarkDirty() {
    if (_dirty) return;  // a dirty transform's whole subtree is already dirty
    _dirty = true;
    ++_version;
    for (Transform* child : _children) child->MarkDirty();
}

// Asking the parent for its world values refreshes it first, so the work climbs only to the
// nearest clean ancestor.
void Transform::UpdateWorld() const {
    if (!_dirty) return;
    const Matrix4 local = math::TRS(_localPosition, _localRotation, _localScale);
    if (_parent) {
        _world = _parent->localToWorldMatrix() * local;
        // Rotation is carried apart from the matrix, whose axes also hold scale; normalizing stops
        // rounding error from growing down a deep chain.
        _worldRotation = glm::normalize(_parent->rotation() * _localRotation);
    } else {
        _world = local;
        _worldRotation = _localRotation;
    }
    _dirty = false;
}

const Matrix4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return _world;
}

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    _dirty = false;  // force the version bump and subtree marking even if already dirty
    MarkDirty();
}

void Transform::SetLocalRotation(const Quaternion& q) {
    _localRotation = glm::normalize(q);
    _dirty = false;
    MarkDirty();
}

void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    _dirty = false;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    _localPosition = p;
    _localRotation = glm::normalize(q);
    _dirty = false;
    MarkDirty();
}

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

Quaternion Transform::rotation() const {
    UpdateWorld();
    return _worldRotation;
}

// Multiplies scales axis by axis up the chain and ignores rotation, so a rotated child under an
// uneven parent scale gets an approximation. A local 3 under a parent 2 gives 6.
Vector3 Transform::lossyScale() const {
    if (!_parent) return _localScale;
    return _parent->lossyScale() * _localScale;
}

void Transform::SetPosition(const Vector3& p) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p); }

// World rotation is parent times local, so the parent's inverse goes on the left: under a parent
// turned 90 degrees about an axis, a target of 120 about that axis stores 30.
void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(_parent ? glm::inverse(_parent->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (_parent)
        SetLocalPositionAndRotation(_parent->InverseTransformPoint(p), glm::inverse(_parent->rotation()) * q);
    else
        SetLocalPositionAndRotation(p, q);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 dir = worldPoint - position();
    // Within a millionth of a unit there is no usable direction, so the rotation stays as it was.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, worldUp));
}

void Transform::Translate(const Vector3& delta, bool inWorldSpace) {
    SetPosition(position() + (inWorldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const Vector3& eulerDegrees, bool inWorldSpace) {
    const Quaternion r = math::Euler(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (inWorldSpace) SetRotation(r * rotation());
    else SetLocalRotation(_localRotation * r);
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return math::TransformPoint(localToWorldMatrix(), p); }

// The w of 1 lets translation take part, where the vector versions use 0 to drop it. The matrix
// must be invertible, so no scale axis up the chain may be zero.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(p, 1.0f));
}

Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.0f)); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(v, 0.0f));
}

void Transform::SetParent(Transform* newParent, bool keepWorldPose) {
    if (newParent == _parent) return;
    if (gameObject()._beingDestroyed || (newParent && newParent->gameObject()._beingDestroyed)) {
        Log().error("'{}' cannot change parent: {} being destroyed", gameObject().name(),
                    gameObject()._beingDestroyed ? "it is" : "its new parent is");
        return;
    }
    // A loop in the parent chain would leave the walks up and down the tree without an end.
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) {
        Log().error("'{}' cannot become a child of its own descendant '{}'", gameObject().name(),
                    newParent->gameObject().name());
        return;
    }
    // Read before relinking, while the old parent still defines the world pose.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    Scene& s = scene();
    if (_parent) {
        auto& siblings = _parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        s.RemoveRoot(gameObject());
    }
    _parent = newParent;
    if (_parent) _parent->_children.push_back(this);
    else s.AddRoot(gameObject());

    if (keepWorldPose) {
        if (_parent) {
            const Vector3 parentScale = _parent->lossyScale();
            _localPosition = _parent->InverseTransformPoint(worldPos);
            _localRotation = glm::normalize(glm::inverse(_parent->rotation()) * worldRot);
            // Undoes the parent's scale: world 6 under parent 2 stores 3, and a zero parent axis
            // stores 0 instead of dividing by zero.
            _localScale = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                                  parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f,
                                  parentScale.z != 0 ? worldScale.z / parentScale.z : 0.0f);
        } else {
            _localPosition = worldPos;
            _localRotation = worldRot;
            _localScale = worldScale;
        }
    }
    // The new parent can alter the world pose even when the local one is kept, so the subtree is
    // marked either way. The scene is told last, once links and pose agree.
    _dirty = false;
    MarkDirty();
    s.OnHierarchyChanged();
    s.RefreshActive(gameObject());
}

int Transform::GetSiblingIndex() const {
    if (!_parent) {
        const auto& roots = gameObject().scene().roots();
        auto it = std::find(roots.begin(), roots.end(), &gameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // The index counts places with this child taken out: in A, B, C, moving A to 5 clamps to 2 and
    // gives B, C, A. No pose changes, so nothing is marked dirty.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    scene().OnHierarchyChanged();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

// Each path part matches direct children only, so a plain name does not search deeper. For "a/b",
// if the first child named a has no b, later ones named a are tried.
Transform* Transform::Find(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : _children) {
        if (child->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void Transform::DetachChildren() {
    while (!_children.empty()) _children.back()->SetParent(nullptr, true);
}

}  // namespace rb
