#pragma once
// A component that walks its object over the active navigation mesh as part of the crowd.
// It joins the crowd when enabled (and a mesh is active), snapping to the mesh near its
// transform, and leaves it when disabled or destroyed, staying where it is.
#include <cmath>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavWorld;

class NavMeshAgent : public Component {
 public:
  // Read by the crowd every frame, so they can change at any time.
  float speed = 3.5f;          // m/s
  float acceleration = 8.0f;   // m/s²
  float angularSpeed = 120.0f; // degrees/s, turning towards the velocity
  float stoppingDistance = 0.0f;
  float radius = 0.5f;         // for avoiding other agents; the mesh is eroded at build time
  float height = 2.0f;
  float baseOffset = 0.0f;     // transform height above the mesh surface
  bool isStopped = false;      // brakes and holds the path; clearing it resumes
  bool updatePosition = true;  // false: simulate only (root motion moves the body), see nextPosition
  bool updateRotation = true;

  // Destinations off the mesh snap to the nearest point within NavMesh::kSnapExtent on each
  // axis; farther away (or when the agent is not on the mesh) this returns false and the
  // current path is kept. destination() is the snapped point.
  bool SetDestination(const Vec3& target);
  const Vec3& destination() const { return destination_; }
  // Teleports onto the mesh near position and drops the path; false (agent unchanged) when the
  // agent is disabled or nothing of the mesh is near.
  bool Warp(const Vec3& position);
  void ResetPath();

  Vec3 velocity() const;
  // Along the path to its end, searched afresh (so it is known while the crowd still plans);
  // 0 without a path, infinity when no route leads on from where the agent stands.
  float remainingDistance() const;
  bool hasPath() const;
  bool pathPending() const;
  bool isOnNavMesh() const;
  // The simulated position on the mesh (the transform follows it when updatePosition is set).
  Vec3 nextPosition() const;
  // Moves the simulated position towards p along the mesh surface.
  void SetNextPosition(const Vec3& p);
  // Relative move along the mesh surface (root motion); the transform follows if updatePosition.
  void Move(const Vec3& offset);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class NavWorld;
  void Leave();

  std::weak_ptr<NavWorld> world_;
  int crowdIndex_ = -1;
  bool hasDestination_ = false;
  bool arrived_ = false;
  bool stopApplied_ = false;
  unsigned long long destinationRef_ = 0;
  Vec3 destination_{0};
  Vec3 lastWritten_{0};  // transform position the crowd last wrote or placed from
  Vec3 lastPlaceTry_{NAN};
};

}  // namespace engine
