/*
 * Keeps a tree of local poses and derives world poses from it on demand. The pose setters store
 * local values and call MarkDirty, which flags this transform and advances a counter shared by all
 * transforms; no child is visited. localToWorldMatrix later climbs towards the root and rebuilds
 * the matrices whose own values or parent matrix changed. World setters convert into the parent's
 * space and go through the local ones.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace hl {

namespace {
uint64_t gMoves = 0;     // local values set anywhere, ever
uint64_t gVersions = 0;  // world matrices built
}  // namespace

void Transform::MarkDirty() {
    dirty_ = true;
    ++gMoves;
}

void Transform::SetLocalPosition(const Vector3& p) {
    lp_ = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    lr_ = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    ls_ = s;
    MarkDirty();
}

const glm::mat4& Transform::localToWorldMatrix() const {
    // No transform has moved since the last check, so the cached matrix still holds and the climb
    // is skipped.
    if (checkedAt_ == gMoves) return world_;
    // The parent is brought up to date first: its worldVersion_ is compared below, and could be
    // stale if read before this call.
    const glm::mat4* parentWorld = parent_ ? &parent_->localToWorldMatrix() : nullptr;
    // A rebuilt parent has a new version, so a child notices without being flagged: if it was
    // built against version 7 and the parent now has 9, it is rebuilt too.
    if (dirty_ || (parent_ && parentVersion_ != parent_->worldVersion_)) {
        // Translate * rotate * scale, put together directly: the same numbers without two
        // full products.
        glm::mat4 local = glm::mat4_cast(lr_);
        local[0] *= ls_.x;
        local[1] *= ls_.y;
        local[2] *= ls_.z;
        local[3] = glm::vec4(lp_, 1.0f);
        world_ = parentWorld ? *parentWorld * local : local;
        parentVersion_ = parent_ ? parent_->worldVersion_ : 0;
        worldVersion_ = ++gVersions;
        dirty_ = false;
    }
    checkedAt_ = gMoves;
    return world_;
}

Vector3 Transform::position() const {
    if (!parent_) return lp_;
    return Vector3(localToWorldMatrix()[3]);
}

Quaternion Transform::rotation() const {
    Quaternion q = lr_;
    for (const Transform* p = parent_; p; p = p->parent_) q = p->lr_ * q;
    return q;
}

// A product per axis that ignores the rotations between levels, so with uneven scales under
// rotated parents it can differ from the matrix.
Vector3 Transform::lossyScale() const {
    Vector3 s = ls_;
    for (const Transform* p = parent_; p; p = p->parent_) s *= p->ls_;
    return s;
}

void Transform::SetPosition(const Vector3& p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const Quaternion& q) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::forward() const {
    return rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::right() const {
    return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::up() const {
    return rotation() * Vector3(0, 1, 0);
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& upAxis) {
    const Vector3 dir = worldPoint - position();
    // The squared length is compared, so a target within about 1e-6 units leaves the rotation
    // alone: it is too close to give a direction.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(math::LookRotation(dir, upAxis));
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    return Vector3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
namespace {

// The inverse of the last world matrix inverted: the members of a crowd are placed one after
// another under the same parent, whose inverse is then taken once a frame instead of per member.
const glm::mat4& InverseOf(const glm::mat4& world) {
    // Kept per thread. The returned reference is overwritten by the next call with another matrix,
    // so it has to be used before then.
    static thread_local glm::mat4 last(0.0f), inverse(0.0f);
    if (world != last) {
        last = world;
        inverse = glm::inverse(world);
    }
    return inverse;
}

}  // namespace

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    return Vector3(InverseOf(localToWorldMatrix()) * glm::vec4(p, 1.0f));
}
Vector3 Transform::TransformDirection(const Vector3& d) const {
    return rotation() * d;
}
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return glm::inverse(rotation()) * d;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    GameObject* go = gameObject();
    // A parent inside our own subtree would make a loop.
    for (Transform* p = newParent; p; p = p->parent_)
        if (p == this) return;
    // The world pose has to be read before the links change, as it is derived through parent_.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    Scene* scene = go->scene();

    if (parent_) {
        auto& c = parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    } else if (scene) {
        scene->RootRemoved(*go);
    }
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else if (scene) {
        scene->RootAdded(*go);
    }

    if (worldPositionStays) {
        if (parent_) {
            lp_ = parent_->InverseTransformPoint(wp);
            lr_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            const Vector3 ps = parent_->lossyScale();
            // Divides the old world scale by the new parent's on each axis: 6 under a parent of 2
            // becomes 3. An axis where the parent has zero takes the world value undivided.
            ls_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                          ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            lp_ = wp;
            lr_ = wr;
            ls_ = ws;
        }
    }
    // Needed even when the local values are kept, since the same values under another parent give
    // another world matrix.
    MarkDirty();
    if (scene) go->PropagateActive();
}

Transform* Transform::GetChild(size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        Scene* s = gameObject()->scene();
        if (!s) return 0;
        const auto& r = s->roots();
        auto it = std::find(r.begin(), r.end(), gameObject());
        return it == r.end() ? 0 : static_cast<int>(it - r.begin());
    }
    const auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) {
        Scene* s = gameObject()->scene();
        if (!s) return;
        s->RootRemoved(*gameObject());
        s->RootAdded(*gameObject(), index);
        return;
    }
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    // Clamped after the removal: of three children two remain, so 1 << 30 becomes 2, which
    // appends.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

// A transform counts as its own child here; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// Follows one name per step and takes the first child that matches, without going back to try a
// namesake if the rest of the path fails. An empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == head) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

}  // namespace hl
