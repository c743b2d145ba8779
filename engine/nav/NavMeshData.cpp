/*
 * Owns a finished mesh through impl_ and reads its stored figures back; Triangles unpacks the
 * Detour tiles into a flat list, three points per triangle.
 */
#include "engine/nav/NavMeshData.h"

#include "engine/nav/internal/NavMeshDataImpl.h"

namespace engine {

NavMeshData::NavMeshData(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here because unique_ptr needs the complete Impl to delete it.
NavMeshData::~NavMeshData() = default;

int NavMeshData::polygonCount() const { return impl_->polygons; }
double NavMeshData::buildMilliseconds() const { return impl_->buildMs; }
Vec3 NavMeshData::boundsMin() const { return impl_->bmin; }
Vec3 NavMeshData::boundsMax() const { return impl_->bmax; }
const NavMeshBuildSettings& NavMeshData::settings() const { return impl_->settings; }

std::vector<Vec3> NavMeshData::Triangles() const {
  std::vector<Vec3> out;
  const dtNavMesh* nav = impl_->mesh;
  for (int t = 0; t < nav->getMaxTiles(); ++t) {
    const dtMeshTile* tile = nav->getTile(t);
    // Tile slots without a header hold no data.
    if (!tile || !tile->header) continue;
    for (int i = 0; i < tile->header->polyCount; ++i) {
      const dtPoly& poly = tile->polys[i];
      // Off-mesh connections are links without a surface, so they have no triangles to give.
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      const dtPolyDetail& pd = tile->detailMeshes[i];
      for (int j = 0; j < pd.triCount; ++j) {
        // Four bytes per triangle: three vertex indices, then edge flags, which are not read.
        const unsigned char* tri = &tile->detailTris[(pd.triBase + j) * 4];
        // With vertCount 4, index 2 reads polygon corner 2, and index 5 reads detail vertex
        // vertBase + 1.
        for (int k = 0; k < 3; ++k) {
          // Indices below the polygon's vertex count name polygon vertices, the rest detail ones.
          const float* v = tri[k] < poly.vertCount
                               ? &tile->verts[poly.verts[tri[k]] * 3]
                               : &tile->detailVerts[(pd.vertBase + tri[k] - poly.vertCount) * 3];
          out.emplace_back(v[0], v[1], v[2]);
        }
      }
    }
  }
  return out;
}

}  // namespace engine
