#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis (0 x, 1 y, 2 z); height is end to end, caps included,
// and never less than the diameter.
class CapsuleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);
  float height() const { return height_; }
  void SetHeight(float h);
  int direction() const { return direction_; }
  void SetDirection(int axis);
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);

 private:
  void Describe(detail::ShapeDesc& out) const override;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
  Vec3 center_{0};
};

}  // namespace engine
