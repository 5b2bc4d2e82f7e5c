#pragma once
// Position, rotation and scale of a GameObject in its parent's space, with the world values
// derived lazily. Every GameObject has exactly one, created with it.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hl {

class Transform final : public Component {
  public:
    Transform() = default;

    Vector3 localPosition() const { return lp_; }
    Quaternion localRotation() const { return lr_; }
    Vector3 localScale() const { return ls_; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 localEulerAngles() const { return math::EulerAngles(lr_); }
    void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(math::Euler(degrees)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 eulerAngles() const { return math::EulerAngles(rotation()); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(math::Euler(degrees)); }

    // +Z, +X and +Y of this transform in world space.
    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;

    void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const Vector3& localDegrees) { SetLocalRotation(lr_ * math::Euler(localDegrees)); }
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3(0, 1, 0));

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    const glm::mat4& localToWorldMatrix() const;

    Transform* parent() const { return parent_; }
    Transform* root();
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    size_t childCount() const { return children_.size(); }
    Transform* GetChild(size_t index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const Transform* ancestor) const;
    // A descendant by a path of names ("Body/Hand"), or null.
    Transform* Find(std::string_view path) const;

    // Set whenever the world pose changes; whoever consumes it clears it.
    bool hasChanged = true;

  private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();

    Vector3 lp_{0, 0, 0};
    Quaternion lr_{1, 0, 0, 0};
    Vector3 ls_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable glm::mat4 world_{1.0f};
    mutable bool dirty_ = true;
};

}  // namespace hl
