/*
 * Couples a component to one crowd agent, addressed by crowdIndex_, where -1 means not in the
 * crowd. OnEnable must run first, as it stores the weak world_ that the other calls lock.
 * Simulated positions lie on the mesh: baseOffset is added when writing the transform and
 * subtracted when reading it.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/internal/NavWorld.h"

namespace engine {

void NavMeshAgent::OnEnable() {
  auto w = NavWorld::Get(engine());
  if (!w) return;
  world_ = w;
  w->Register(*this);
  if (w->crowd()) w->Place(*this, transform().position() - Vec3(0, baseOffset, 0));
}

void NavMeshAgent::OnDisable() { Leave(); }
void NavMeshAgent::OnDestroy() { Leave(); }

// Resets the agent's own state even if the world is already gone.
void NavMeshAgent::Leave() {
  if (auto w = world_.lock()) w->Unregister(*this);
  crowdIndex_ = -1;
  hasDestination_ = arrived_ = false;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  auto w = world_.lock();
  if (!w || crowdIndex_ < 0) return false;
  Vec3 snapped;
  dtPolyRef ref = 0;
  if (!w->Snap(target, Vec3(NavMesh::kSnapExtent), snapped, &ref)) return false;
  destination_ = snapped;
  destinationRef_ = ref;
  hasDestination_ = true;
  arrived_ = false;
  // A stopped agent only stores the target; no request reaches the crowd from here.
  if (!isStopped) w->crowd()->requestMoveTarget(crowdIndex_, ref, &snapped.x);
  return true;
}

bool NavMeshAgent::Warp(const Vec3& position) {
  auto w = world_.lock();
  Vec3 snapped;
  // Tests the snap before anything is dropped, so a failure here leaves the current path intact.
  // The snapped point is only a probe: Place receives the raw position.
  if (!w || !isActiveAndEnabled() || !w->Snap(position, Vec3(NavMesh::kSnapExtent), snapped)) return false;
  w->RemoveFromCrowd(*this);
  hasDestination_ = arrived_ = false;
  return w->Place(*this, position);
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = arrived_ = false;
  if (auto w = world_.lock())
    if (crowdIndex_ >= 0 && w->crowd()) w->crowd()->resetMoveTarget(crowdIndex_);
}

Vec3 NavMeshAgent::velocity() const {
  auto w = world_.lock();
  const dtCrowdAgent* ag = w ? w->AgentOf(*this) : nullptr;
  return ag ? Vec3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vec3(0);
}

float NavMeshAgent::remainingDistance() const {
  auto w = world_.lock();
  return w ? w->RemainingDistance(*this) : 0.0f;
}

bool NavMeshAgent::hasPath() const { return hasDestination_ && crowdIndex_ >= 0; }

bool NavMeshAgent::pathPending() const {
  auto w = world_.lock();
  const dtCrowdAgent* ag = w ? w->AgentOf(*this) : nullptr;
  if (!ag || !hasDestination_) return false;
  // These states span the time from the request until a path result arrives.
  return ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::isOnNavMesh() const { return crowdIndex_ >= 0; }

Vec3 NavMeshAgent::nextPosition() const {
  auto w = world_.lock();
  const dtCrowdAgent* ag = w ? w->AgentOf(*this) : nullptr;
  return ag ? Vec3(ag->npos[0], ag->npos[1], ag->npos[2]) : transform().position() - Vec3(0, baseOffset, 0);
}

void NavMeshAgent::SetNextPosition(const Vec3& p) {
  auto w = world_.lock();
  dtCrowdAgent* ag = w ? w->AgentOf(*this) : nullptr;
  if (!ag) return;
  // The corridor slides along the surface and stops at borders, so npos takes the point it
  // reached, not p; otherwise agent and corridor would disagree.
  ag->corridor.movePosition(&p.x, w->query(), &w->filter());
  dtVcopy(ag->npos, ag->corridor.getPos());
}

void NavMeshAgent::Move(const Vec3& offset) {
  if (!isOnNavMesh()) return;
  SetNextPosition(nextPosition() + offset);
  if (updatePosition) {
    Vec3 up(0, baseOffset, 0);
    transform().SetPosition(nextPosition() + up);
    // Kept at mesh level, without baseOffset: surface height 3 and baseOffset 1 put the transform
    // at 4 and this at 3.
    lastWritten_ = transform().position() - up;
  }
}

}  // namespace engine
