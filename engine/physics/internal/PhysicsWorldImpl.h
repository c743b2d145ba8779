#pragma once
// Private to engine/physics: the Bullet world behind PhysicsWorld, the registry of colliders and
// bodies, and the per-step sync between Transforms and Bullet.
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/internal/ConstraintSolver.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/PhysicsState.h"

namespace engine {
class Engine;
class CharacterJoint;
class Collider;
class Rigidbody;
class GameObject;
}  // namespace engine

namespace engine::detail {

// One hit of a ray before hits are merged per collider.
struct RayRaw {
  ColliderState* collider;
  float fraction;
  Vec3 normal;
};

class PhysicsWorldImpl {
 public:
  explicit PhysicsWorldImpl(Engine& engine);
  ~PhysicsWorldImpl();
  PhysicsWorldImpl(const PhysicsWorldImpl&) = delete;
  PhysicsWorldImpl& operator=(const PhysicsWorldImpl&) = delete;

  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  void AddJoint(CharacterJoint* j);
  void RemoveJoint(CharacterJoint* j);
  // Limits changed, or (frames) the anchor, axes or connected body, which retakes the rest pose.
  void JointChanged(CharacterJoint* j, bool frames);
  // Something changed that queries should see before the next step.
  void MarkDirty() { structureDirty_ = true; }

  // Brings Bullet in line with the components and their Transforms.
  void Sync();
  void SyncIfDirty() {
    if (structureDirty_) Sync();
  }
  // One fixed step of dt, then this step's contacts are found (delivered by DispatchContacts).
  void Step(float dt);
  void DispatchContacts() { contacts_.Dispatch(); }

  // Layer matrix.
  bool LayersCollide(int a, int b) const;
  void SetLayersCollide(int a, int b, bool collide);

  Vec3 gravity() const { return gravity_; }
  void SetGravity(const Vec3& g) { gravity_ = g; }
  bool queriesHitTriggers = true;
  float bounceThreshold() const { return bounceThreshold_; }
  void SetBounceThreshold(float v);

  // The collider a Bullet hit belongs to; index is the compound child for a body (-1 if unknown).
  static ColliderState* Resolve(const btCollisionObject* obj, int index);
  // Where a collider's shape sits in the world now (own object or part of its body).
  static btTransform ShapeTransform(const ColliderState& c);

  btCollisionWorld& collisionWorld() { return world_; }
  // Scratch of the sphere overlap query, kept so a query does not allocate.
  std::vector<ColliderState*> overlapScratch;
  std::vector<btCollisionObject*> candidateScratch;
  // Scratch of the ray queries.
  std::vector<RayRaw> rayScratch, nearestScratch;
  std::vector<RaycastHit> hitScratch;
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  int colliderCount() const { return static_cast<int>(colliders_.size()); }
  int contactPairCount() const { return contacts_.touchingPairs(); }
  Engine& engine() { return engine_; }

 private:
  struct Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  };

  // Touching points per collider: the shipped levels peak below one (a ragdoll on the pitch, the
  // ball among defenders), so this leaves room to spare; a busier moment still grows, once.
  static constexpr std::size_t kContactPointsPerCollider = 2;
  // Ray hits kept per collider: a mesh reports every triangle a ray crosses, each a hit of its own.
  static constexpr std::size_t kRayHitsPerCollider = 2;
  // Room in the contact, solver and query buffers for what the world holds now, made as colliders,
  // bodies and joints join (frames that change the level anyway). The block pool's share is made
  // once, at the next Sync, not per part.
  void ReserveForContents();
  BodyState* FindBody(const Collider& c) const;
  void BuildShape(ColliderState& c, const ShapeDesc& desc);
  void SyncOwnObject(ColliderState& c);
  void RemoveOwnObject(ColliderState& c);
  void SyncBody(BodyState& b);
  // Builds the body from its scratchParts, which become its parts.
  void RebuildBody(BodyState& b);
  void DetachBodyShape(BodyState& b);
  void ApplyMotion(BodyState& b, float dt);
  void WriteBack();
  void Refilter(btCollisionObject& obj, const ObjectInfo& info);
  // A constraint leaves Bullet's world before either of its bodies does and is made again from
  // the kept rest pose once both are back (SyncJoints runs after the bodies in Sync).
  void DropJoints(const BodyState* b);
  void DropJoint(JointState& j);
  void SyncJoints();
  void ApplyJointLimits(JointState& j);
  int GroupOf(int layer) const { return static_cast<int>(1u << layer); }
  int MaskOf(int layer) const { return static_cast<int>(collides_[layer]); }

  Engine& engine_;
  // Bullet's default pools hold 4096 contact manifolds and pair algorithms (4.4 MB); the busiest
  // shipped scene peaks at about 120 manifolds and 420 pairs, and past a pool's end Bullet takes
  // from the heap, so a peak beyond these still plays.
  static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 2048;
    return info;
  }
  btDefaultCollisionConfiguration config_{PoolSizes()};
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  ConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  Filter filter_;

  // Registration order, which is also the order everything is visited and reported in.
  std::vector<std::unique_ptr<ColliderState>> colliders_;
  std::vector<std::unique_ptr<BodyState>> bodies_;
  std::vector<std::unique_ptr<JointState>> joints_;
  std::unordered_map<std::uint64_t, ColliderState*> liveColliders_;
  std::unordered_map<const GameObject*, BodyState*> bodyByObject_;
  std::uint64_t nextId_ = 1;

  std::array<std::uint32_t, 32> collides_;
  bool matrixDirty_ = false;
  bool structureDirty_ = true;
  bool contentsChanged_ = false;  // a collider, body or joint joined since the last sync
  Vec3 gravity_{0, -9.81f, 0};
  float bounceThreshold_ = 2.0f;
  ContactTracker contacts_;
  std::vector<std::pair<int, BodyState*>> writeOrder_;  // kept between steps
};

}  // namespace engine::detail
