/*
 * Binds agents to a Detour crowd on the active mesh, one state per engine. SetActive builds the
 * query and crowd and places the listed agents; Register only lists an agent, while Place gives it
 * a crowd slot. Update, run from the PreUpdate hook, feeds settings and outside moves into the
 * crowd, steps it, then writes positions and headings back to the transforms. A crowdIndex_ of -1
 * means no slot, and crowd positions are transform positions less baseOffset.
 */
#include "engine/nav/internal/NavWorld.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/internal/NavMeshDataImpl.h"

namespace engine {

namespace {

// Closer than this to the end of its path an agent with no stopping distance has arrived
// (Detour drops corners nearer than 1 cm, so it never gets much closer on its own).
constexpr float kArriveDistance = 0.02f;
// A transform further than this from where the crowd left it was moved by someone else.
constexpr float kMovedEpsilon = 1e-3f;
constexpr int kMaxQueryNodes = 2048;
constexpr int kMaxPathPolys = 512;

Vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }
Vec3 Up(float y) { return {0, y, 0}; }

}  // namespace

std::shared_ptr<NavWorld> NavWorld::Find() {
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().FindSystem<NavWorld>();
}

std::shared_ptr<NavWorld> NavWorld::Get() { return Engine::HasCurrent() ? Get(Engine::Current()) : nullptr; }

// Looks for an existing state before making one, so repeated calls on an engine do not stack up
// further Update hooks.
std::shared_ptr<NavWorld> NavWorld::Get(Engine& e) {
  if (auto w = e.FindSystem<NavWorld>()) return w;
  auto w = std::make_shared<NavWorld>();
  // The engine owns the state: when the engine goes, so does its navigation.
  e.AddSystem(w);
  NavWorld* raw = w.get();
  e.AddHook(Phase::PreUpdate, [raw, &e] { raw->Update(e.deltaTime()); });
  return w;
}

NavWorld::NavWorld() = default;
NavWorld::~NavWorld() { FreeCrowd(); }

// Nulling both pointers lets this run again with nothing left to free, and a null crowd_ or query_
// is how the other methods tell that there is no mesh.
void NavWorld::FreeCrowd() {
  dtFreeCrowd(crowd_);
  dtFreeNavMeshQuery(query_);
  crowd_ = nullptr;
  query_ = nullptr;
}

void NavWorld::SetActive(std::shared_ptr<NavMeshData> data) {
  // Slots and destination polygon refs belong to the old mesh, so they are dropped before it goes.
  // Destinations do not carry over to the new mesh.
  for (auto& ref : agents_)
    if (NavMeshAgent* a = ref.get()) {
      a->crowdIndex_ = -1;
      a->hasDestination_ = a->arrived_ = a->stopApplied_ = false;
    }
  // Has to precede the change of data_: the query and the crowd point into the old mesh, which may
  // die with this reference.
  FreeCrowd();
  data_ = std::move(data);
  fullReported_ = false;
  if (!data_) return;
  const dtNavMesh* nav = data_->impl().mesh;
  query_ = dtAllocNavMeshQuery();
  crowd_ = dtAllocCrowd();
  // A failure of any step leaves the same state as having no mesh at all, rather than a query
  // without a crowd.
  if (!query_ || !crowd_ || dtStatusFailed(query_->init(nav, kMaxQueryNodes)) ||
      !crowd_->init(NavMesh::kMaxAgents, 1.0f, const_cast<dtNavMesh*>(nav))) {
    Log::Error("NavMesh: cannot set up queries and the crowd for the new mesh");
    FreeCrowd();
    data_.reset();
    return;
  }
  for (auto& ref : agents_)
    if (NavMeshAgent* a = ref.get())
      if (a->isActiveAndEnabled()) Place(*a, a->transform().position() - Up(a->baseOffset));
}

// Finds the mesh point nearest to p within the box of half extents ext. On false, out and refOut
// stay untouched.
bool NavWorld::Snap(const Vec3& p, const Vec3& ext, Vec3& out, dtPolyRef* refOut) const {
  if (!query_) return false;
  dtPolyRef ref = 0;
  float pt[3];
  if (dtStatusFailed(query_->findNearestPoly(&p.x, &ext.x, &filter_, &ref, pt)) || !ref) return false;
  // Detour picks among polygons touching the box; the point itself may still lie outside it.
  Vec3 d = glm::abs(ToVec(pt) - p);
  if (d.x > ext.x + 1e-4f || d.y > ext.y + 1e-4f || d.z > ext.z + 1e-4f) return false;
  out = ToVec(pt);
  if (refOut) *refOut = ref;
  return true;
}

int NavWorld::AgentCount() const {
  if (!crowd_) return 0;
  int n = 0;
  for (int i = 0; i < crowd_->getAgentCount(); ++i)
    if (crowd_->getAgent(i)->active) ++n;
  return n;
}

void NavWorld::Register(NavMeshAgent& a) {
  // Dead references are swept here, and an agent already listed is not added twice.
  agents_.erase(std::remove_if(agents_.begin(), agents_.end(), [](const Ref<NavMeshAgent>& r) { return !r; }),
                agents_.end());
  for (auto& r : agents_)
    if (r.get() == &a) return;
  agents_.emplace_back(&a);
}

void NavWorld::Unregister(NavMeshAgent& a) {
  RemoveFromCrowd(a);
  agents_.erase(std::remove_if(agents_.begin(), agents_.end(),
                               [&](const Ref<NavMeshAgent>& r) { return !r || r.get() == &a; }),
                agents_.end());
}

dtCrowdAgentParams NavWorld::ParamsOf(const NavMeshAgent& a) const {
  dtCrowdAgentParams p{};
  // The floors keep zero or negative settings from reaching the crowd. Both ranges scale with the
  // clamped radius: 0.5 gives a query range of 6 and an optimization range of 15.
  p.radius = std::max(a.radius, 0.05f);
  p.height = std::max(a.height, 0.1f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = std::max(a.speed, 0.0f);
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  // No separation: it pushes across the whole query range and holds agents short of goals
  // near a standing agent. Avoidance and collision resolution keep them apart well enough.
  p.updateFlags =
      DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  p.userData = const_cast<NavMeshAgent*>(&a);
  return p;
}

bool NavWorld::Place(NavMeshAgent& a, const Vec3& p) {
  // Recorded even when placing fails, so that Update retries only after the body has moved away
  // from this spot.
  a.lastPlaceTry_ = p;
  Vec3 snapped;
  if (!crowd_ || !Snap(p, Vec3(NavMesh::kSnapExtent), snapped)) return false;
  dtCrowdAgentParams params = ParamsOf(a);
  int idx = crowd_->addAgent(&snapped.x, &params);
  if (idx < 0) {
    // Logged once, not on each retry; the flag clears when an agent leaves the crowd or the mesh
    // changes.
    if (!fullReported_)
      Log::Error("NavMesh: the crowd is full (" + std::to_string(NavMesh::kMaxAgents) + " agents); " +
                 a.gameObject().name() + " stays off the mesh");
    fullReported_ = true;
    return false;
  }
  a.crowdIndex_ = idx;
  // A fresh slot has no stop applied to it, so for a stopped agent the next comparison in Update
  // applies the stop again.
  a.stopApplied_ = false;
  if (a.updatePosition) {
    a.transform().SetPosition(snapped + Up(a.baseOffset));
    // Read back from the transform instead of copying snapped, so rounding in the transform is not
    // later taken for an outside move.
    a.lastWritten_ = a.transform().position() - Up(a.baseOffset);
  }
  return true;
}

void NavWorld::RemoveFromCrowd(NavMeshAgent& a) {
  if (crowd_ && a.crowdIndex_ >= 0) {
    crowd_->removeAgent(a.crowdIndex_);
    fullReported_ = false;
  }
  a.crowdIndex_ = -1;
}

dtCrowdAgent* NavWorld::AgentOf(const NavMeshAgent& a) const {
  if (!crowd_ || a.crowdIndex_ < 0) return nullptr;
  return crowd_->getEditableAgent(a.crowdIndex_);
}

// Moves an agent by giving it a new slot at p. The new slot knows no target, so an unfinished
// destination is requested again unless the agent is stopped.
void NavWorld::Rejoin(NavMeshAgent& a, const Vec3& p) {
  RemoveFromCrowd(a);
  if (!Place(a, p)) return;
  if (a.hasDestination_ && !a.arrived_ && !a.isStopped)
    crowd_->requestMoveTarget(a.crowdIndex_, a.destinationRef_, &a.destination_.x);
}

// Returns 0 without a slot or destination, and infinity when the search fails or finds no path.
float NavWorld::RemainingDistance(const NavMeshAgent& a) const {
  const dtCrowdAgent* ag = AgentOf(a);
  if (!ag || !a.hasDestination_) return 0.0f;
  // A fresh search from where the agent is, so it also answers while the crowd is still planning.
  dtPolyRef path[kMaxPathPolys];
  int n = 0;
  dtPolyRef start = ag->corridor.getFirstPoly();
  if (dtStatusFailed(query_->findPath(start, a.destinationRef_, ag->npos, &a.destination_.x, &filter_, path, &n,
                                      kMaxPathPolys)) ||
      n == 0)
    return INFINITY;
  float end[3];
  dtVcopy(end, &a.destination_.x);
  // A path that stops short of the destination polygon is measured to the point of its last
  // polygon closest to the destination.
  if (path[n - 1] != a.destinationRef_) query_->closestPointOnPoly(path[n - 1], &a.destination_.x, end, nullptr);
  float pts[kMaxPathPolys * 3];
  int np = 0;
  query_->findStraightPath(ag->npos, end, path, n, pts, nullptr, nullptr, &np, kMaxPathPolys);
  float d = 0;
  Vec3 prev = ToVec(ag->npos);
  for (int i = 0; i < np; ++i) {
    d += glm::distance(prev, ToVec(&pts[i * 3]));
    prev = ToVec(&pts[i * 3]);
  }
  return d;
}

void NavWorld::Update(float dt) {
  if (!crowd_) return;
  for (auto& ref : agents_) {
    NavMeshAgent* a = ref.get();
    if (!a) continue;
    Vec3 body = a->transform().position() - Up(a->baseOffset);
    // The negated comparison also lets a NaN distance through, so such an agent is tried instead
    // of skipped.
    if (a->crowdIndex_ < 0) {
      // Off the mesh: try again once something has moved the body.
      if (a->updatePosition && !(glm::distance(body, a->lastPlaceTry_) < kMovedEpsilon)) Place(*a, body);
      continue;
    }
    // Runs before the crowd step, since the write-back after it would otherwise overwrite the
    // outside move. If no mesh is near the new place, the agent is left without a slot.
    if (a->updatePosition && glm::distance(body, a->lastWritten_) > kMovedEpsilon) {
      Rejoin(*a, body);
      if (a->crowdIndex_ < 0) continue;
    }
    dtCrowdAgentParams params = ParamsOf(*a);
    crowd_->updateAgentParameters(a->crowdIndex_, &params);
    // Compared with the last applied value so the target is reset or requested only when isStopped
    // changes, not every frame.
    if (a->isStopped != a->stopApplied_) {
      a->stopApplied_ = a->isStopped;
      if (a->isStopped)
        crowd_->resetMoveTarget(a->crowdIndex_);
      else if (a->hasDestination_ && !a->arrived_)
        crowd_->requestMoveTarget(a->crowdIndex_, a->destinationRef_, &a->destination_.x);
    }
  }

  // With a zero dt the crowd stands still, but settings, stops and outside moves are still taken
  // in.
  if (dt > 0) crowd_->update(dt, nullptr);

  for (auto& ref : agents_) {
    NavMeshAgent* a = ref.get();
    if (!a || a->crowdIndex_ < 0) continue;
    dtCrowdAgent* ag = crowd_->getEditableAgent(a->crowdIndex_);
    // The crowd found no way to the target, so the destination is given up.
    if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) a->hasDestination_ = false;
    if (a->hasDestination_ && !a->arrived_ && !a->isStopped && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
      // The crowd keeps only the next few corners. Their summed length is the whole remaining
      // distance only if the last one is flagged as the path's end; otherwise a near corner could
      // pass for arrival.
      bool atEnd = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
      float d = 0;
      Vec3 prev = ToVec(ag->npos);
      for (int i = 0; i < ag->ncorners; ++i) {
        d += glm::distance(prev, ToVec(&ag->cornerVerts[i * 3]));
        prev = ToVec(&ag->cornerVerts[i * 3]);
      }
      // With a stoppingDistance of 0 the limit is 0.02; with 0.5 it is 0.5.
      if (atEnd && d <= std::max(a->stoppingDistance, kArriveDistance)) {
        a->arrived_ = true;
        crowd_->resetMoveTarget(a->crowdIndex_);
        if (a->stoppingDistance < kArriveDistance) {
          // Settle onto the end instead of creeping the last centimetre.
          ag->corridor.movePosition(&a->destination_.x, query_, &filter_);
          dtVcopy(ag->npos, ag->corridor.getPos());
          dtVset(ag->vel, 0, 0, 0);
        }
      }
    }
    if (a->updatePosition) {
      a->transform().SetPosition(ToVec(ag->npos) + Up(a->baseOffset));
      a->lastWritten_ = a->transform().position() - Up(a->baseOffset);
    }
    // Turns by horizontal velocity only, so slopes do not tilt the agent, and keeps the heading at
    // speeds up to 0.1, where direction is unsteady.
    Vec3 flat(ag->vel[0], 0, ag->vel[2]);
    if (a->updateRotation && dt > 0 && glm::length(flat) > 0.1f)
      a->transform().SetRotation(RotateTowards(a->transform().rotation(), LookRotation(flat), a->angularSpeed * dt));
  }
}

}  // namespace engine
