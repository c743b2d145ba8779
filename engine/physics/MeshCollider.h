#pragma once
// A triangle mesh in the object's space. Static (no body) it collides as the triangles themselves,
// which is how the level ground is built; on a dynamic body it must be convex and collides as the
// hull of its vertices (a non-convex mesh on a dynamic body is treated as its hull, with a log line).
#include <cstdint>
#include <memory>

#include "engine/core/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
 public:
  const MeshData* mesh() const { return mesh_.get(); }
  void SetMesh(MeshData mesh);
  void SetMesh(std::shared_ptr<const MeshData> mesh);
  bool convex() const { return convex_; }
  void SetConvex(bool convex);

 private:
  void Describe(detail::ShapeDesc& out) const override;
  std::shared_ptr<const MeshData> mesh_;
  std::uint64_t revision_ = 0;
  bool convex_ = false;
};

}  // namespace engine
