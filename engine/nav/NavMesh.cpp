/*
 * Static entry points that forward to the NavWorld. Setting a mesh obtains it through Get, while
 * the queries use Find and fall back to null, false or 0 when there is none. Positions are first
 * snapped onto the mesh, and the path search runs between the polygons those snaps return.
 */
#include "engine/nav/NavMesh.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/nav/internal/NavWorld.h"

namespace engine {

namespace {
constexpr int kMaxPathPolys = 512;
constexpr int kMaxCorners = 256;
}  // namespace

void NavMesh::SetActive(std::shared_ptr<NavMeshData> data) {
  auto w = NavWorld::Get();
  if (!w) {
    Log::Error("NavMesh: no engine is running; the mesh is not set");
    return;
  }
  w->SetActive(std::move(data));
}

std::shared_ptr<NavMeshData> NavMesh::Active() {
  auto w = NavWorld::Find();
  return w ? w->active() : nullptr;
}

bool NavMesh::SamplePosition(const Vec3& pos, float maxDistance, Vec3& out) {
  auto w = NavWorld::Find();
  if (!w || !(maxDistance >= 0)) return false;
  Vec3 hit;
  // The searched box has corners beyond maxDistance, so the distance test trims it to a sphere.
  // With maxDistance 2, a hit offset by (1.5, 1.5, 0) lies in the box but 2.12 away and is
  // refused.
  if (!w->Snap(pos, Vec3(maxDistance), hit) || glm::distance(hit, pos) > maxDistance + 1e-4f) return false;
  out = hit;
  return true;
}

bool NavMesh::CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) {
  corners.clear();
  auto w = NavWorld::Find();
  if (!w || !w->query()) return false;
  Vec3 a, b;
  dtPolyRef ra = 0, rb = 0;
  if (!w->Snap(from, Vec3(kSnapExtent), a, &ra) || !w->Snap(to, Vec3(kSnapExtent), b, &rb)) return false;
  dtPolyRef path[kMaxPathPolys];
  int n = 0;
  dtNavMeshQuery* q = w->query();
  if (dtStatusFailed(q->findPath(ra, rb, &a.x, &b.x, &w->filter(), path, &n, kMaxPathPolys)) || n == 0) return false;
  // findPath can also succeed with a partial route, whose last polygon is not rb. The goal is then
  // pulled onto that polygon, so the corners end where the route does.
  bool complete = path[n - 1] == rb;
  if (!complete) q->closestPointOnPoly(path[n - 1], &b.x, &b.x, nullptr);
  float pts[kMaxCorners * 3];
  int np = 0;
  if (dtStatusFailed(q->findStraightPath(&a.x, &b.x, path, n, pts, nullptr, nullptr, &np, kMaxCorners))) return false;
  for (int i = 0; i < np; ++i) corners.emplace_back(pts[i * 3], pts[i * 3 + 1], pts[i * 3 + 2]);
  return complete;
}

int NavMesh::AgentCount() {
  auto w = NavWorld::Find();
  return w ? w->AgentCount() : 0;
}

}  // namespace engine
