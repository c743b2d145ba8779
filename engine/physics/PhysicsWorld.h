#pragma once
// The physics world of one engine. Install adds it to the frame:
//   Phase::PhysicsStep  push moved kinematic bodies, static colliders and teleported dynamic bodies,
//                       apply queued forces, gravity and drag, step exactly one fixed delta time,
//                       write dynamic poses to their Transforms, and find this step's contacts;
//   Phase::Contacts     call OnTriggerEnter/Stay/Exit and OnCollisionEnter/Stay/Exit.
// Contact rules: trigger pairs need a rigidbody (dynamic or kinematic) on one side, collision
// pairs a dynamic one; colliders of the same body never pair; layers and the layer matrix are
// read each step (a body's non-trigger colliders collide on the body object's layer; queries
// filter on each collider's own layer).
// Callbacks go to every component (enabled or not) of each side's collider object and of its
// body's object when that is another one. A collider that is disabled, destroyed or deactivated
// leaves its pairs without an Exit on either side (as the game's platform does); enabled again
// inside, it reports a fresh Enter.
#include <memory>

#include "engine/core/Math.h"

namespace engine {

class Engine;
namespace detail {
class PhysicsWorldImpl;
}

class PhysicsWorld {
 public:
  // Creates the engine's world on first call (the engine owns it from then on) and returns it.
  // Colliders and bodies install it themselves when they are enabled.
  static PhysicsWorld& Install(Engine& engine);
  // The running engine's world, or null.
  static PhysicsWorld* Current();

  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  Vec3 gravity() const;
  void SetGravity(const Vec3& g);

  // Counts, for tests and benchmarks.
  int bodyCount() const;
  int colliderCount() const;
  int contactPairCount() const;  // touching pairs found by the last step

  detail::PhysicsWorldImpl& impl() { return *impl_; }

 private:
  explicit PhysicsWorld(Engine& engine);
  std::unique_ptr<detail::PhysicsWorldImpl> impl_;
};

}  // namespace engine
