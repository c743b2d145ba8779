#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A sphere; scaled by the largest axis of the object's scale.
class SphereCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);

 private:
  void Describe(detail::ShapeDesc& out) const override;
  float radius_ = 0.5f;
  Vec3 center_{0};
};

}  // namespace engine
