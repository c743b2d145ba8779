#pragma once
// One piece of walkable geometry for the navmesh build: a mesh placed in the world.
#include "engine/core/Math.h"
#include "engine/core/Mesh.h"

namespace engine {

struct NavMeshSource {
  MeshData mesh;
  Mat4 localToWorld{1.0f};
};

}  // namespace engine
