#pragma once
// Builds a single-tile navigation mesh from the level's ground pieces at run time.
#include <memory>
#include <vector>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSource.h"

namespace engine {

class NavMeshBuilder {
 public:
  // Null, with an error line, when the settings are invalid or the geometry yields no walkable
  // polygons. A source with out-of-range indices or non-finite vertices is skipped with an error.
  static std::shared_ptr<NavMeshData> Build(const std::vector<NavMeshSource>& sources,
                                            const NavMeshBuildSettings& settings);
};

}  // namespace engine
