#pragma once
// Private to engine/physics: what a collider's shape is, in engine terms, so the world can tell
// when it changed and build the Bullet shape for it.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Mesh.h"

namespace engine::detail {

struct ShapeDesc {
  enum class Type { None, Sphere, Box, Capsule, Mesh };
  Type type = Type::None;
  Vec3 center{0};       // in the object's space, before scale
  float radius = 0;     // sphere, capsule
  Vec3 halfExtents{0};  // box
  float height = 0;     // capsule, end to end
  int axis = 1;         // capsule
  const MeshData* mesh = nullptr;
  std::uint64_t meshRevision = 0;
  bool convex = false;
  Vec3 scale{1};  // mesh vertices are scaled by this; the other types carry scaled sizes
  friend bool operator==(const ShapeDesc&, const ShapeDesc&) = default;
};

}  // namespace engine::detail
