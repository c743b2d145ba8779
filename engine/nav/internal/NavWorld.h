#pragma once
// Internal to engine/nav: the per-engine navigation state behind NavMesh and NavMeshAgent.
// The engine's PreUpdate hook holds the only owning reference, so the state dies with the engine.
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"

namespace engine {

class Engine;

class NavWorld {
 public:
  // The state of the current engine: created (with its hook) on first use, or null without an engine.
  static std::shared_ptr<NavWorld> Get();
  // The same for a given engine (an agent's own).
  static std::shared_ptr<NavWorld> Get(Engine& engine);
  // The state of the current engine if it exists already.
  static std::shared_ptr<NavWorld> Find();

  NavWorld();
  ~NavWorld();
  NavWorld(const NavWorld&) = delete;
  NavWorld& operator=(const NavWorld&) = delete;

  void SetActive(std::shared_ptr<NavMeshData> data);
  const std::shared_ptr<NavMeshData>& active() const { return data_; }
  dtNavMeshQuery* query() const { return query_; }
  dtCrowd* crowd() const { return crowd_; }
  const dtQueryFilter& filter() const { return filter_; }

  bool Snap(const Vec3& p, const Vec3& halfExtents, Vec3& out, dtPolyRef* ref = nullptr) const;
  int AgentCount() const;

  void Register(NavMeshAgent& a);
  void Unregister(NavMeshAgent& a);
  // Adds a registered agent to the crowd near p; false when nothing of the mesh is near.
  bool Place(NavMeshAgent& a, const Vec3& p);
  void RemoveFromCrowd(NavMeshAgent& a);
  dtCrowdAgent* AgentOf(const NavMeshAgent& a) const;
  // Length of the rest of the agent's path.
  float RemainingDistance(const NavMeshAgent& a) const;

  void Update(float dt);

 private:
  void FreeCrowd();
  dtCrowdAgentParams ParamsOf(const NavMeshAgent& a) const;
  void Rejoin(NavMeshAgent& a, const Vec3& p);

  std::shared_ptr<NavMeshData> data_;
  dtNavMeshQuery* query_ = nullptr;
  dtCrowd* crowd_ = nullptr;
  dtQueryFilter filter_;
  std::vector<Ref<NavMeshAgent>> agents_;
  bool fullReported_ = false;
};

}  // namespace engine
