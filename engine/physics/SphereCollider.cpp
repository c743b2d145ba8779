/*
 * Keeps radius and centre exactly as given, calls ShapeChanged after each write, and copies both
 * unscaled into the description when asked.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/internal/ShapeDesc.h"

namespace engine {

void SphereCollider::SetRadius(float r) {
  radius_ = r;
  ShapeChanged();
}

void SphereCollider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

void SphereCollider::Describe(detail::ShapeDesc& out) const {
  out.type = detail::ShapeDesc::Type::Sphere;
  out.radius = radius_;
  out.center = center_;
}

}  // namespace engine
