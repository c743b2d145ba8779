/*
 * Keeps a box as centre and half size, deriving its corners on demand for growing and overlap
 * tests.
 */
#pragma once
// An axis-aligned box in world space, as colliders report their extent.
#include "engine/core/Math.h"

namespace engine {

struct Bounds {
  Vec3 center{0};
  Vec3 extents{0};  // half the size

  Bounds() = default;
  Bounds(const Vec3& c, const Vec3& size) : center(c), extents(size * 0.5f) {}

  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  void SetMinMax(const Vec3& mn, const Vec3& mx) {
    center = (mn + mx) * 0.5f;
    extents = (mx - mn) * 0.5f;
  }
  // A default box is a point at the origin, so encapsulating (4, 0, 0) gives centre x 2 and extent
  // x 2, origin included.
  void Encapsulate(const Vec3& p) { SetMinMax(glm::min(min(), p), glm::max(max(), p)); }
  bool Contains(const Vec3& p) const {
    Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  // Boxes that merely touch count as intersecting.
  bool Intersects(const Bounds& o) const {
    Vec3 d = glm::abs(o.center - center);
    Vec3 e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
};

}  // namespace engine
