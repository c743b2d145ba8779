/*
 * Stores the box's full size and centre, reports each change through ShapeChanged, and hands
 * Describe's caller half extents instead.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/internal/ShapeDesc.h"

namespace engine {

void BoxCollider::SetSize(const Vec3& s) {
  size_ = s;
  ShapeChanged();
}

void BoxCollider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

void BoxCollider::Describe(detail::ShapeDesc& out) const {
  out.type = detail::ShapeDesc::Type::Box;
  out.halfExtents = size_ * 0.5f;
  out.center = center_;
}

}  // namespace engine
