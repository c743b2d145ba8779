#pragma once
// Position, rotation and scale of a game object within its parent, and the object hierarchy.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  // Parents and children point at each other by address, so a copy would not be linked into the
  // tree.
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return *owner_; }

  // Local space.
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Moved();
  }
  void SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    Moved();
  }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    Moved();
  }
  Vec3 localEulerAngles() const { return QuatEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& degrees) {
    localRotation_ = EulerQuat(degrees);
    Moved();
  }

  // World space. The world pose is kept from the last time it was asked for and made again only
  // after this transform or an ancestor moved.
  Vec3 position() const;
  void SetPosition(const Vec3& p);
  const Quat& rotation() const;
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const { return QuatEuler(rotation()); }
  void SetEulerAngles(const Vec3& degrees) { SetRotation(EulerQuat(degrees)); }
  const Vec3& lossyScale() const;
  void SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
  }

  // Forward is +Z, right +X and up +Y, each of length 1 whatever the scale.
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  const Mat4& localToWorldMatrix() const;
  const Mat4& worldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& p) const;
  Vec3 InverseTransformPoint(const Vec3& p) const;
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }

  void Translate(const Vec3& delta, bool worldSpace = false);
  void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

  // Hierarchy.
  Transform* parent() const { return parent_; }
  Transform& root();
  // With worldPositionStays the object keeps its world pose under the new parent.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  std::size_t childCount() const { return children_.size(); }
  // Null when the index is out of range.
  Transform* GetChild(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  // A child by name, or a path of names separated by '/'.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;

 private:
  friend class GameObject;
  friend class Engine;
  void DetachFromParent();
  // This transform and every one under it must make their world pose again. A transform that is
  // already stale has a stale subtree, so the walk stops there.
  void Moved() {
    if (!worldStale_) MarkStale();
  }
  void MarkStale();
  void Refresh() const;

  GameObject* owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Mat4 world_{1.0f};
  mutable Mat4 worldInverse_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable Vec3 worldScale_{1, 1, 1};
  mutable bool worldStale_ = true;
  mutable bool inverseStale_ = true;
};

}  // namespace engine
