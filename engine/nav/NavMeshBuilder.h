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
  // The same ground and settings as a build earlier in this run (a level reloads onto the same
  // template whenever it is retried or comes round again) skip the bake: the mesh is loaded from
  // the kept result, with the same log line.
  static std::shared_ptr<NavMeshData> Build(const std::vector<NavMeshSource>& sources,
                                            const NavMeshBuildSettings& settings);
  // Forgets every kept mesh, so the next Build bakes afresh.
  static void ClearCache();
  static std::size_t cachedMeshes();
  static std::size_t cacheHits();  // builds served from the kept results
};

}  // namespace engine
