/*
 * Stores the capsule's dimensions, reports each change through ShapeChanged, and copies them out
 * unscaled in Describe.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/internal/ShapeDesc.h"

namespace engine {

void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  ShapeChanged();
}

// An axis outside 0 to 2 goes to the nearest end, so 5 becomes 2 (z).
void CapsuleCollider::SetDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  ShapeChanged();
}

void CapsuleCollider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

void CapsuleCollider::Describe(detail::ShapeDesc& out) const {
  out.type = detail::ShapeDesc::Type::Capsule;
  out.radius = radius_;
  out.height = height_;
  out.axis = direction_;
  out.center = center_;
}

}  // namespace engine
