#pragma once
// The navigation state of the running engine: the active mesh, path queries and the agent crowd.
// One per engine, created on first use; it updates the crowd on Phase::PreUpdate with the scaled
// frame time (time scale 0 holds every agent) and writes agent positions to their transforms.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

class NavMesh {
 public:
  // Replaces the mesh (null clears it). Agents lose their paths and are placed again at their
  // transforms' positions; those not near the new mesh stay off it until warped or moved onto it.
  static void SetActive(std::shared_ptr<NavMeshData> data);
  static std::shared_ptr<NavMeshData> Active();
  static void Clear() { SetActive(nullptr); }

  // The nearest point of the mesh within maxDistance of pos.
  static bool SamplePosition(const Vec3& pos, float maxDistance, Vec3& out);
  // Corners of the shortest path, both ends included. Ends off the mesh snap to it (within
  // kSnapExtent on each axis). False when there is no mesh, an end does not snap, or the path
  // cannot reach `to` (corners then lead to the nearest reachable point).
  static bool CalculatePath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners);

  // Agents currently simulated in the crowd.
  static int AgentCount();
  static constexpr int kMaxAgents = 64;
  // Half size of the box searched when a position or destination has to snap onto the mesh.
  static constexpr float kSnapExtent = 2.0f;
};

}  // namespace engine
