/*
 * Answers ray, sphere sweep and overlap queries against the running engine's Bullet world, and
 * passes global settings on to it. A query fetches the world, brings it up to date if it is dirty,
 * lets Bullet gather hits through a collector, and turns these into colliders with
 * PhysicsWorldImpl::Resolve. Filtering happens twice: coarsely on Bullet objects, then on the
 * single collider, since one body can carry parts on several layers. CastRay and Overlap hand back
 * buffers owned by the world, so their result must be used or copied before the next query of the
 * same kind.
 */
#include "engine/physics/Physics.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/Engine.h"
#include "engine/core/InsertionSort.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/physics/internal/ShapeFactory.h"

namespace engine {

using detail::ColliderState;
using detail::ObjectInfo;
using detail::PhysicsWorldImpl;
using detail::RayRaw;
using detail::ToBt;
using detail::ToVec;

namespace {
// Bullet wants finite rays; nothing in a level is further than this.
constexpr float kMaxQueryDistance = 100000.0f;
// Overlaps count surfaces that touch, within this.
constexpr float kTouchSlop = 1e-4f;

// Null when no engine is running. Otherwise the world is installed on demand, so even a query or a
// setting made before the first collider creates it.
PhysicsWorldImpl* World() {
  if (!Engine::HasCurrent()) return nullptr;
  return &PhysicsWorld::Install(Engine::Current()).impl();
}

// Layer and trigger rules of one query. Both are read from the live collider and not from Bullet's
// filter bits, so a layer changed since the last step already counts.
struct QueryFilter {
  int mask;
  bool hitTriggers;
  bool Accepts(const ColliderState& c) const {
    int layer = c.owner->gameObject().layer();
    // The mask is shifted as unsigned so that bit 31 brings no sign bits along. With
    // DefaultRaycastLayers, which is ~4, layer 2 gives 0 and is refused, while layer 0 gives 1.
    if (!((static_cast<unsigned>(mask) >> layer) & 1u)) return false;
    return hitTriggers || !c.owner->isTrigger();
  }
  // Coarse test on a Bullet object; a body's parts are tested one by one when hit.
  bool Accepts(const btBroadphaseProxy* proxy) const {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* info = obj ? static_cast<const ObjectInfo*>(obj->getUserPointer()) : nullptr;
    if (!info) return false;
    return info->collider ? Accepts(*info->collider) : true;
  }
};

// An explicit Collide wins over the world's setting; UseGlobal follows it, and any other value
// leaves triggers out.
bool HitTriggers(const PhysicsWorldImpl& w, QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && w.queriesHitTriggers);
}

RaycastHit MakeHit(const ColliderState& c, const Vec3& point, const Vec3& normal, float distance) {
  RaycastHit h;
  h.point = point;
  h.normal = normal;
  h.distance = distance;
  h.collider = c.owner;
  // Null for a collider with no Rigidbody on its object or above it. A trigger below a body still
  // reports that body, though it is not one of its parts.
  h.rigidbody = c.body ? c.body->owner : nullptr;
  h.gameObject = &c.owner->gameObject();
  return h;
}

// Gathers every accepted hit as a raw record; CastRay sorts and thins them out afterwards.
struct RayCollector : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  std::vector<RayRaw>& raws;
  RayCollector(QueryFilter f, std::vector<RayRaw>& out) : filter(f), raws(out) {
    // Meshes are hit from their front only, as the game's platform does.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // For a convex child of a compound, Bullet passes the child's number in m_triangleIndex;
    // without shape info -1 is used, and Resolve picks the collider.
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* c = PhysicsWorldImpl::Resolve(r.m_collisionObject, index);
    if (c && filter.Accepts(*c)) {
      btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      raws.push_back({c, r.m_hitFraction, ToVec(n.normalized())});
      m_collisionObject = r.m_collisionObject;
    }
    return m_closestHitFraction;  // stays 1: every hit along the ray is wanted
  }
};

// All hits along the ray, nearest first, one per collider; colliders holding the origin are
// skipped. The hits live in a buffer of the world until the next ray.
const std::vector<RaycastHit>& CastRay(PhysicsWorldImpl& w, const Vec3& origin, const Vec3& direction,
                                       float maxDistance, int mask, QueryTriggerInteraction triggers) {
  std::vector<RaycastHit>& hits = w.hitScratch;
  std::vector<RayRaw>& raws = w.rayScratch;
  std::vector<RayRaw>& nearest = w.nearestScratch;
  hits.clear();
  raws.clear();
  nearest.clear();
  float len = glm::length(direction);
  // Written as negated comparisons so that NaN lengths and distances are refused too, along with
  // zero directions and distances of zero or less.
  if (!(len > 1e-9f) || !(maxDistance > 0)) return hits;
  Vec3 dir = direction / len;
  // An infinite maxDistance, the default, becomes 100000 here, which keeps the end point and the
  // fractions finite.
  float dist = std::min(maxDistance, kMaxQueryDistance);
  // Must come before the ray test, so that colliders added since the last step are in the world.
  // The argument checks above come first, so a refused ray costs no sync.
  w.SyncIfDirty();
  RayCollector cb(QueryFilter{mask, HitTriggers(w, triggers)}, raws);
  w.collisionWorld().rayTest(ToBt(origin), ToBt(origin + dir * dist), cb);

  for (auto& r : raws) {
    // A ray can cross many triangles of one mesh; only the hit with the smallest fraction stays
    // for each collider.
    auto it = std::find_if(nearest.begin(), nearest.end(), [&](const auto& n) { return n.collider == r.collider; });
    if (it == nearest.end())
      nearest.push_back(r);
    else if (r.fraction < it->fraction)
      *it = r;
  }
  InsertionSort(nearest.begin(), nearest.end(), [](const auto& a, const auto& b) {
    // Equal fractions fall back to the collider id, so two surfaces at the same distance come out
    // in the same order each time.
    return a.fraction < b.fraction || (a.fraction == b.fraction && a.collider->id < b.collider->id);
  });
  for (auto& n : nearest) {
    // Tested for hit colliders only, with the pose Bullet has and not the Transform's, so that it
    // agrees with the ray test above.
    if (detail::ShapeFactory::Contains(n.collider->desc, PhysicsWorldImpl::ShapeTransform(*n.collider), origin))
      continue;
    // The fraction runs from 0 to 1 over the clamped length: 0.25 of a 40 unit ray is a hit at
    // distance 10.
    float d = n.fraction * dist;
    hits.push_back(MakeHit(*n.collider, origin + dir * d, n.normal, d));
  }
  return hits;
}

// Reports whether a narrow-phase pass found the shapes touching.
struct TouchResult : btManifoldResult {
  bool touched = false;
  TouchResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) : btManifoldResult(a, b) {
    m_closestPointDistanceThreshold = 0;
  }
  void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
    // The depth is a signed distance, negative when the shapes overlap. A gap of 0.00005 still
    // counts as touching, one of 0.001 does not. No contact is stored, so the pass needs no
    // manifold.
    if (depth <= kTouchSlop) touched = true;
  }
};

// Collects the objects whose broadphase boxes meet the query box; those boxes can be larger than
// the shapes, so these are candidates and not results.
struct CandidateCollector : btBroadphaseAabbCallback {
  std::vector<btCollisionObject*>& out;
  const btCollisionObject* query;
  explicit CandidateCollector(std::vector<btCollisionObject*>& o, const btCollisionObject* q) : out(o), query(q) {}
  bool process(const btBroadphaseProxy* proxy) override {
    auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (obj && obj != query) out.push_back(obj);
    return true;
  }
};

// The colliders touching a sphere, by id, in a buffer of the world kept between calls. Candidates
// come from the broadphase; each collider (a body's part on its own, not the body's compound) is
// filtered by layer, trigger and bounds before the narrow phase, which runs the same Bullet
// algorithm the body's compound would and hands it back to the dispatcher's pool.
const std::vector<ColliderState*>& Overlap(PhysicsWorldImpl& w, const Vec3& center, float radius, int mask,
                                           bool hitTriggers) {
  std::vector<ColliderState*>& found = w.overlapScratch;
  std::vector<btCollisionObject*>& candidates = w.candidateScratch;
  found.clear();
  candidates.clear();
  // A radius of zero or less becomes 0.0001, so the query acts as a test of a point.
  btSphereShape sphere(std::max(radius, 1e-4f));
  // A temporary object that is never added to the world; Bullet's wrappers and algorithms need one
  // to go with the shape.
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  const btTransform at(btQuaternion::getIdentity(), ToBt(center));
  query.setWorldTransform(at);
  btVector3 qMin, qMax;
  sphere.getAabb(at, qMin, qMax);
  CandidateCollector collect(candidates, &query);
  btCollisionWorld& world = w.collisionWorld();
  world.getBroadphase()->aabbTest(qMin, qMax, collect);

  const QueryFilter filter{mask, hitTriggers};
  btCollisionObjectWrapper queryWrap(nullptr, &sphere, &query, at, -1, -1);
  btDispatcher* dispatcher = world.getDispatcher();
  auto touches = [&](const btCollisionObject* obj, const btCollisionShape* shape, const btTransform& tr, int index) {
    btVector3 sMin, sMax;
    shape->getAabb(tr, sMin, sMax);
    // The broadphase has only compared the box of the whole body. A sphere in the gap between two
    // distant parts is turned away here, part by part, without a narrow-phase pass.
    if (!TestAabbAgainstAabb2(qMin, qMax, sMin, sMax)) return false;
    btCollisionObjectWrapper shapeWrap(nullptr, shape, obj, tr, -1, index);
    btCollisionAlgorithm* algorithm = dispatcher->findAlgorithm(&queryWrap, &shapeWrap, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
    if (!algorithm) return false;
    TouchResult result(&queryWrap, &shapeWrap);
    algorithm->processCollision(&queryWrap, &shapeWrap, world.getDispatchInfo(), &result);
    // The algorithm was constructed in memory of the dispatcher, so its destructor is run by hand
    // and the memory given back; a plain delete would not fit.
    algorithm->~btCollisionAlgorithm();
    dispatcher->freeCollisionAlgorithm(algorithm);
    return result.touched;
  };
  auto add = [&](ColliderState* c) {
    if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
  };
  for (btCollisionObject* obj : candidates) {
    auto* info = static_cast<const ObjectInfo*>(obj->getUserPointer());
    if (!info) continue;
    const btCollisionShape* shape = obj->getCollisionShape();
    // An object with a collider of its own is a static collider or a trigger; an object without
    // one belongs to a body and is taken apart below.
    if (info->collider) {
      if (filter.Accepts(*info->collider) && touches(obj, shape, obj->getWorldTransform(), -1)) add(info->collider);
      continue;
    }
    if (!info->body || !shape) continue;
    if (!shape->isCompound()) {
      // The body uses the shape of its one part directly, or has no parts at all, in which case
      // Resolve returns null and the body is passed over.
      ColliderState* c = PhysicsWorldImpl::Resolve(obj, -1);
      if (c && filter.Accepts(*c) && touches(obj, shape, obj->getWorldTransform(), -1)) add(c);
      continue;
    }
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i) {
      // Child i of the compound is part i of the body, because RebuildBody adds the children in
      // the order of the parts.
      ColliderState* c = PhysicsWorldImpl::Resolve(obj, i);
      if (!c || !filter.Accepts(*c)) continue;
      btTransform child = obj->getWorldTransform() * compound->getChildTransform(i);
      if (touches(obj, compound->getChildShape(i), child, i)) add(c);
    }
  }
  // Ids grow in the order colliders were registered, so the result does not depend on the order in
  // which the broadphase finds them.
  std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->id < b->id; });
  return found;
}

// Keeps the nearest accepted hit of a sweep. Unlike RayCollector it lowers m_closestHitFraction
// with each better hit, so Bullet can drop anything further away.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  const std::vector<ColliderState*>& skip;
  ColliderState* best = nullptr;
  Vec3 point{0}, normal{0};
  SweepCollector(QueryFilter f, const std::vector<ColliderState*>& s) : filter(f), skip(s) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderState* c = PhysicsWorldImpl::Resolve(r.m_hitCollisionObject, index);
    // Returning the fraction unchanged makes a refused collider invisible: it does not shorten the
    // sweep, and what lies behind it can still be hit.
    if (!c || !filter.Accepts(*c) || std::find(skip.begin(), skip.end(), c) != skip.end()) return m_closestHitFraction;
    if (r.m_hitFraction < m_closestHitFraction) {
      m_closestHitFraction = r.m_hitFraction;
      best = c;
      btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      normal = ToVec(n.normalized());
      point = ToVec(r.m_hitPointLocal);  // Bullet gives the sweep's hit point in world space
    }
    return m_closestHitFraction;
  }
};
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  PhysicsWorldImpl* w = World();
  if (!w) return false;
  const auto& hits = CastRay(*w, origin, direction, maxDistance, layerMask, triggers);
  if (hits.empty()) return false;
  // The caller's hit is written only on success; after a miss it keeps its old contents.
  hit = hits.front();
  return true;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  PhysicsWorldImpl* w = World();
  return w && !CastRay(*w, origin, direction, maxDistance, layerMask, triggers).empty();
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorldImpl* w = World();
  if (!w) return {};
  // The return type makes this a copy of the world's buffer, so the list survives later rays.
  return CastRay(*w, origin, direction, maxDistance, layerMask, triggers);
}

bool Physics::Linecast(const Vec3& start, const Vec3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
  Vec3 d = end - start;
  float len = glm::length(d);
  if (len <= 0) return false;
  // The direction need not be normalised, as CastRay does that; the length becomes the limit. From
  // (0,0,0) to (3,4,0) the ray ends at distance 5.
  return Raycast(start, d, hit, len, layerMask, triggers);
}

bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit, float maxDistance,
                         int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorldImpl* w = World();
  if (!w) return false;
  float len = glm::length(direction);
  if (!(len > 1e-9f) || !(maxDistance > 0) || !(radius > 0)) return false;
  Vec3 dir = direction / len;
  float dist = std::min(maxDistance, kMaxQueryDistance);
  w->SyncIfDirty();
  bool hitTriggers = HitTriggers(*w, triggers);
  // A copy, so the skip list does not hang on the world's overlap buffer. Touching counts as
  // overlap: a sphere of radius 0.5 resting on a floor at height 0.5 has the floor in this list
  // and will not hit it when cast down.
  const std::vector<ColliderState*> atStart = Overlap(*w, origin, radius, layerMask, hitTriggers);
  btSphereShape sphere(radius);
  SweepCollector cb(QueryFilter{layerMask, hitTriggers}, atStart);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * dist));
  w->collisionWorld().convexSweepTest(&sphere, from, to, cb);
  if (!cb.best) return false;
  // The distance is how far the centre travels, not how far away the point is. A sphere of radius
  // 0.5 cast down from height 5 onto a floor at 0 reports about 4.5.
  hit = MakeHit(*cb.best, cb.point, cb.normal, cb.m_closestHitFraction * dist);
  return true;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  PhysicsWorldImpl* w = World();
  if (!w) return out;
  w->SyncIfDirty();
  for (ColliderState* c : Overlap(*w, center, radius, layerMask, HitTriggers(*w, triggers))) out.push_back(c->owner);
  return out;
}

bool Physics::CheckSphere(const Vec3& center, float radius, int layerMask, QueryTriggerInteraction triggers) {
  PhysicsWorldImpl* w = World();
  if (!w) return false;
  w->SyncIfDirty();
  return !Overlap(*w, center, radius, layerMask, HitTriggers(*w, triggers)).empty();
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (PhysicsWorldImpl* w = World()) w->SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  PhysicsWorldImpl* w = World();
  // False when no engine is running. LayersCollide is false for a layer outside 0..31, so such a
  // layer reads as ignored.
  return w && !w->LayersCollide(layer1, layer2);
}

Vec3 Physics::gravity() {
  PhysicsWorldImpl* w = World();
  // Without an engine the getters answer with defaults, and the setters do nothing.
  return w ? w->gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& g) {
  if (PhysicsWorldImpl* w = World()) w->SetGravity(g);
}

bool Physics::queriesHitTriggers() {
  PhysicsWorldImpl* w = World();
  return !w || w->queriesHitTriggers;
}

void Physics::SetQueriesHitTriggers(bool hit) {
  if (PhysicsWorldImpl* w = World()) w->queriesHitTriggers = hit;
}

float Physics::bounceThreshold() {
  PhysicsWorldImpl* w = World();
  return w ? w->bounceThreshold() : 2.0f;
}

void Physics::SetBounceThreshold(float speed) {
  if (PhysicsWorldImpl* w = World()) w->SetBounceThreshold(speed);
}

void Physics::SyncTransforms() {
  // Calls Sync and not SyncIfDirty, because a moved Transform is found only by comparing its pose
  // with the last one.
  if (PhysicsWorldImpl* w = World()) w->Sync();
}

}  // namespace engine
