#pragma once
// Triangle meshes in engine terms. The level ground is authored as pieces that become one mesh,
// so the physics ground, the navigation mesh and the drawn pitch all come from the same data.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct MeshData {
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;  // one per vertex; may be empty
  std::vector<Vec2> uvs;      // one per vertex; may be empty
  std::vector<std::uint32_t> indices;  // three per triangle, counter-clockwise seen from outside

  std::size_t triangleCount() const { return indices.size() / 3; }
  bool empty() const { return indices.empty(); }
  // Appends another mesh transformed by m (normals by its rotation part).
  void Append(const MeshData& other, const Mat4& m = Mat4(1.0f));
  void Bounds(Vec3& min, Vec3& max) const;

  // A box centred on the origin with the given full size.
  static MeshData Box(const Vec3& size);
  // A flat rectangle on the XZ plane facing up, centred on the origin, with rectangular openings
  // (each given as centre x, centre z, width, depth in the plane's space) left out.
  struct Opening {
    float x, z, width, depth;
  };
  static MeshData PlaneWithOpenings(float width, float depth, const std::vector<Opening>& openings);
  static MeshData Sphere(float radius, int rings = 12, int segments = 16);
  static MeshData Capsule(float radius, float height, int rings = 8, int segments = 16);  // along Y
  static MeshData Cylinder(float radius, float height, int segments = 16);                // along Y

  // One cross-section of a loft: an ellipse at height y with half-sizes along x and z, its
  // centre moved by `forward` along z.
  struct LoftRing {
    float y, halfWidth, halfDepth, forward = 0;
  };
  // A closed body through elliptical rings from bottom to top along Y (limbs, torsos, heads),
  // capped flat at an end whose ring has a size. Smooth sides; v runs 0..1 from the first ring.
  static MeshData Loft(const std::vector<LoftRing>& rings, int segments = 12);
};

}  // namespace engine
