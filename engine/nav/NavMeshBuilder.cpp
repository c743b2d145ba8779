#include "engine/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>

#include "engine/core/Log.h"
#include "engine/nav/internal/NavMeshDataImpl.h"

namespace engine {

namespace {

// Recast reports its own failures (too many vertices, out of memory) through the context.
class LogContext : public rcContext {
 public:
  LogContext() : rcContext(true) {}

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR) Log::Error("NavMeshBuilder: Recast: " + std::string(msg, static_cast<std::size_t>(len)));
  }
};

template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

std::shared_ptr<NavMeshData> Fail(const std::string& why) {
  Log::Error("NavMeshBuilder: " + why + "; the geometry yields no navigation mesh");
  return nullptr;
}

bool Positive(float v) { return std::isfinite(v) && v > 0; }

// Meshes built this run, by the exact world-space soup and settings they were built from. A few
// templates' worth: the oldest goes first.
constexpr std::size_t kCachedMeshes = 8;
// The packed Detour tile is kept, not the mesh itself: every Build hands out a mesh of its own,
// so a mesh nobody uses any more is freed as before.
struct CachedMesh {
  std::uint64_t hash;
  std::vector<float> verts;
  std::vector<int> tris;
  NavMeshBuildSettings settings;
  std::vector<unsigned char> tile;
  Vec3 bmin, bmax;
  int polygons;
  std::string line;  // the log line of the build
};
struct Cache {
  std::mutex mutex;
  std::deque<CachedMesh> meshes;  // newest last
  std::size_t hits = 0;
};
Cache& TheCache() {
  static Cache c;
  return c;
}

bool SameSettings(const NavMeshBuildSettings& a, const NavMeshBuildSettings& b) {
  return a.cellSize == b.cellSize && a.cellHeight == b.cellHeight && a.agentRadius == b.agentRadius &&
         a.agentHeight == b.agentHeight && a.agentMaxClimb == b.agentMaxClimb && a.agentMaxSlope == b.agentMaxSlope &&
         a.minRegionArea == b.minRegionArea && a.mergeRegionArea == b.mergeRegionArea &&
         a.maxEdgeLength == b.maxEdgeLength;
}

// FNV-1a over the bytes of the soup and the settings.
std::uint64_t HashOf(const std::vector<float>& verts, const std::vector<int>& tris, const NavMeshBuildSettings& s) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  };
  mix(verts.data(), verts.size() * sizeof(float));
  mix(tris.data(), tris.size() * sizeof(int));
  const float fields[] = {s.cellSize,      s.cellHeight,    s.agentRadius,     s.agentHeight,  s.agentMaxClimb,
                          s.agentMaxSlope, s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength};
  mix(fields, sizeof fields);
  return h;
}

}  // namespace

void NavMeshBuilder::ClearCache() {
  Cache& c = TheCache();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.meshes.clear();
}

std::size_t NavMeshBuilder::cachedMeshes() {
  Cache& c = TheCache();
  std::lock_guard<std::mutex> lock(c.mutex);
  return c.meshes.size();
}

std::size_t NavMeshBuilder::cacheHits() {
  Cache& c = TheCache();
  std::lock_guard<std::mutex> lock(c.mutex);
  return c.hits;
}

namespace {
// A mesh on a copy of a packed tile, which the mesh then owns.
std::unique_ptr<NavMeshData::Impl> LoadTile(const unsigned char* tile, std::size_t size) {
  auto* copy = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
  if (!copy) return nullptr;
  std::copy(tile, tile + size, copy);
  auto impl = std::make_unique<NavMeshData::Impl>();
  impl->mesh = dtAllocNavMesh();
  if (!impl->mesh || dtStatusFailed(impl->mesh->init(copy, static_cast<int>(size), DT_TILE_FREE_DATA))) {
    dtFree(copy);  // a tile that failed to load was never owned by the mesh
    return nullptr;
  }
  return impl;
}
}  // namespace

std::shared_ptr<NavMeshData> NavMeshBuilder::Build(const std::vector<NavMeshSource>& sources,
                                                   const NavMeshBuildSettings& s) {
  auto started = std::chrono::steady_clock::now();
  if (!Positive(s.cellSize) || !Positive(s.cellHeight) || !Positive(s.agentHeight) || !(s.agentRadius >= 0) ||
      !(s.agentMaxClimb >= 0) || !(s.agentMaxSlope >= 0 && s.agentMaxSlope < 90))
    return Fail("invalid build settings");

  // All pieces in world space, as one soup of triangles.
  std::vector<float> verts;
  std::vector<int> tris;
  for (std::size_t si = 0; si < sources.size(); ++si) {
    const NavMeshSource& src = sources[si];
    const MeshData& m = src.mesh;
    bool ok = m.indices.size() % 3 == 0;
    for (auto i : m.indices) ok = ok && i < m.vertices.size();
    std::vector<float> local;
    local.reserve(m.vertices.size() * 3);
    for (const Vec3& v : m.vertices) {
      Vec3 w(src.localToWorld * Vec4(v, 1.0f));
      ok = ok && std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z);
      local.insert(local.end(), {w.x, w.y, w.z});
    }
    if (!ok) {
      Log::Error("NavMeshBuilder: source " + std::to_string(si) + " has bad indices or vertices; skipped");
      continue;
    }
    // A mirroring matrix turns the faces over; keep them facing up for the slope test.
    bool mirrored = glm::determinant(glm::mat3(src.localToWorld)) < 0;
    int base = static_cast<int>(verts.size() / 3);
    verts.insert(verts.end(), local.begin(), local.end());
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      int a = base + static_cast<int>(m.indices[t]);
      int b = base + static_cast<int>(m.indices[t + 1]);
      int c = base + static_cast<int>(m.indices[t + 2]);
      if (mirrored) std::swap(b, c);
      tris.insert(tris.end(), {a, b, c});
    }
  }
  if (tris.empty()) return Fail("no triangles to build from");

  const std::uint64_t hash = HashOf(verts, tris, s);
  {
    Cache& c = TheCache();
    std::lock_guard<std::mutex> lock(c.mutex);
    for (const CachedMesh& m : c.meshes)
      if (m.hash == hash && SameSettings(m.settings, s) && m.verts == verts && m.tris == tris) {
        auto impl = LoadTile(m.tile.data(), m.tile.size());
        if (!impl) return Fail("Detour cannot load the polygons");
        impl->settings = s;
        impl->bmin = m.bmin;
        impl->bmax = m.bmax;
        impl->polygons = m.polygons;
        impl->buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        ++c.hits;
        Log::Info(m.line);
        return std::make_shared<NavMeshData>(std::move(impl));
      }
  }

  const int nv = static_cast<int>(verts.size() / 3);
  const int nt = static_cast<int>(tris.size() / 3);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
  // Rasterising covers a rim cell the edge only crosses, and the ledge filter takes that cell
  // back; erosion then adds the radius less that cell, so the rim ends up about agentRadius in.
  cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agentRadius / s.cellSize)) - 1);
  cfg.maxEdgeLen = static_cast<int>(std::max(0.0f, s.maxEdgeLength) / s.cellSize);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = static_cast<int>(std::max(0.0f, s.minRegionArea) / (s.cellSize * s.cellSize));
  cfg.mergeRegionArea = static_cast<int>(std::max(0.0f, s.mergeRegionArea) / (s.cellSize * s.cellSize));
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.detailSampleDist = s.cellSize * 6.0f;
  cfg.detailSampleMaxError = s.cellHeight;
  rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
  cfg.bmax[1] += s.agentHeight;  // headroom above the highest surface
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // A single tile addresses its voxels with 16 bits; a level is far below that.
  if (cfg.width < 1 || cfg.height < 1 || cfg.width > 8192 || cfg.height > 8192)
    return Fail("grid of " + std::to_string(cfg.width) + "x" + std::to_string(cfg.height) + " cells is out of range");

  LogContext ctx;
  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return Fail("cannot allocate the heightfield");
  std::vector<unsigned char> areas(static_cast<std::size_t>(nt), RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *solid, cfg.walkableClimb))
    return Fail("cannot rasterise the triangles");

  // Ledge filtering also marks the rims of the ground and of its holes, so holes stay holes.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  CompactHeightfield chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
    return Fail("cannot build the compact heightfield");
  solid.reset();
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return Fail("cannot erode the walkable area");
  if (!rcBuildDistanceField(&ctx, *chf)) return Fail("cannot build the distance field");
  if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return Fail("cannot build regions");

  ContourSet cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return Fail("cannot build contours");
  if (cset->nconts == 0) return Fail("no walkable surface");
  PolyMesh pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return Fail("cannot build polygons");
  PolyMeshDetail dmesh(rcAllocPolyMeshDetail());
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
    return Fail("cannot build the detail mesh");
  if (pmesh->npolys == 0) return Fail("no walkable surface");
  if (pmesh->nverts >= 0xffff) return Fail("too many vertices for one tile");

  // One walkable area; every polygon passes the default query filter.
  for (int i = 0; i < pmesh->npolys; ++i) {
    pmesh->areas[i] = 0;
    pmesh->flags[i] = 1;
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* navData = nullptr;
  int navDataSize = 0;
  if (!dtCreateNavMeshData(&params, &navData, &navDataSize)) return Fail("Detour cannot pack the polygons");

  std::vector<unsigned char> tile(navData, navData + navDataSize);
  dtFree(navData);
  auto impl = LoadTile(tile.data(), tile.size());
  if (!impl) return Fail("Detour cannot load the polygons");
  impl->settings = s;
  impl->bmin = Vec3(pmesh->bmin[0], pmesh->bmin[1], pmesh->bmin[2]);
  impl->bmax = Vec3(pmesh->bmax[0], pmesh->bmax[1], pmesh->bmax[2]);
  impl->polygons = pmesh->npolys;

  // The log carries no wall time, so a replayed run writes exactly the log of the run it replays.
  impl->buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  char line[160];
  std::snprintf(line, sizeof line, "NavMeshBuilder: %d polygons from %d triangles (%dx%d cells)", pmesh->npolys, nt,
                cfg.width, cfg.height);
  Log::Info(line);
  {
    Cache& c = TheCache();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (c.meshes.size() >= kCachedMeshes) c.meshes.pop_front();
    c.meshes.push_back({hash, std::move(verts), std::move(tris), s, std::move(tile), impl->bmin, impl->bmax,
                        impl->polygons, line});
  }
  return std::make_shared<NavMeshData>(std::move(impl));
}

}  // namespace engine
