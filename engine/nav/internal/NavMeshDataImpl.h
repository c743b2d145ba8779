#pragma once
// Internal to engine/nav: the Detour mesh behind a NavMeshData.
#include <DetourNavMesh.h>

#include "engine/nav/NavMeshData.h"

namespace engine {

struct NavMeshData::Impl {
  dtNavMesh* mesh = nullptr;  // owns its tile data
  NavMeshBuildSettings settings;
  Vec3 bmin{0}, bmax{0};
  int polygons = 0;
  double buildMs = 0;  // wall time the build took
  ~Impl() { dtFreeNavMesh(mesh); }
};

}  // namespace engine
