#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of the given full size around its centre, in the object's space.
class BoxCollider final : public Collider {
 public:
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& s);
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);

 private:
  void Describe(detail::ShapeDesc& out) const override;
  Vec3 size_{1, 1, 1};
  Vec3 center_{0};
};

}  // namespace engine
