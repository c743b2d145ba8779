#pragma once
// A built navigation mesh. Immutable once built; NavMesh::SetActive makes one the world's mesh.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace engine {

class NavMeshData {
 public:
  struct Impl;  // library side, engine/nav/internal
  explicit NavMeshData(std::unique_ptr<Impl> impl);
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  int polygonCount() const;
  double buildMilliseconds() const;  // wall time of the build
  Vec3 boundsMin() const;
  Vec3 boundsMax() const;
  const NavMeshBuildSettings& settings() const;
  // The walkable surface as triangles (three vertices each), for debug drawing and checks.
  std::vector<Vec3> Triangles() const;

  Impl& impl() const { return *impl_; }

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
