/*
 * Creates the physics world of an engine, hooks it into the frame and forwards the public calls to
 * the implementation it owns. Stepping and contact callbacks are separate hooks, each in its own
 * phase.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace engine {

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
  if (std::shared_ptr<PhysicsWorld> existing = engine.FindSystem<PhysicsWorld>()) return *existing;
  // Owned by the engine, which tears it down after destroying every object (and so every
  // collider has left it).
  std::shared_ptr<PhysicsWorld> world(new PhysicsWorld(engine));
  engine.AddSystem(world);
  PhysicsWorld* raw = world.get();
  // The hooks keep a plain pointer, so the engine must hold the world as long as it runs them.
  engine.AddHook(Phase::PhysicsStep, [raw] { raw->impl_->Step(raw->impl_->engine().fixedDeltaTime()); });
  engine.AddHook(Phase::Contacts, [raw] { raw->impl_->DispatchContacts(); });
  return *raw;
}

// Only looks the world up; unlike Install it creates nothing.
PhysicsWorld* PhysicsWorld::Current() {
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().FindSystem<PhysicsWorld>().get();
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<detail::PhysicsWorldImpl>(engine)) {}

// Defined here because the unique_ptr needs the complete PhysicsWorldImpl to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return impl_->gravity(); }
void PhysicsWorld::SetGravity(const Vec3& g) { impl_->SetGravity(g); }
int PhysicsWorld::bodyCount() const { return impl_->bodyCount(); }
int PhysicsWorld::colliderCount() const { return impl_->colliderCount(); }
int PhysicsWorld::contactPairCount() const { return impl_->contactPairCount(); }

}  // namespace engine
