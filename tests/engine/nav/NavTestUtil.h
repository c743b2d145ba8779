#pragma once
// Shared ground for the nav tests: a 20x20 m plane with a 6x6 m opening in the middle.
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <memory>

#include "engine/core/Mesh.h"
#include "engine/nav/NavMeshBuilder.h"

namespace navtest {

using namespace engine;

constexpr float kHalfHole = 3.0f;

inline NavMeshSource HolePlane(const Mat4& m = Mat4(1.0f)) {
  return {MeshData::PlaneWithOpenings(20, 20, {{0, 0, 6, 6}}), m};
}

inline std::shared_ptr<NavMeshData> BuildHolePlane() { return NavMeshBuilder::Build({HolePlane()}, {}); }

// Distance from p to the opening on the ground plane; negative inside it.
inline float HoleClearance(const Vec3& p) {
  float dx = std::fabs(p.x) - kHalfHole, dz = std::fabs(p.z) - kHalfHole;
  if (dx < 0 && dz < 0) return std::max(dx, dz);
  return std::hypot(std::max(dx, 0.0f), std::max(dz, 0.0f));
}

inline float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace navtest
