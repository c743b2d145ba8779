#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace engine {

namespace {
std::vector<std::pair<Engine*, PhysicsWorld*>>& Worlds() {
  static std::vector<std::pair<Engine*, PhysicsWorld*>> worlds;
  return worlds;
}
}  // namespace

PhysicsWorld& PhysicsWorld::Install(Engine& engine) {
  for (auto& [e, w] : Worlds())
    if (e == &engine) return *w;
  std::shared_ptr<PhysicsWorld> world(new PhysicsWorld(engine));
  Worlds().emplace_back(&engine, world.get());
  // The step hook owns the world, so it goes with the engine's hooks, after the engine has
  // destroyed every object (and so every collider has left it).
  engine.AddHook(Phase::PhysicsStep, [world] { world->impl_->Step(world->impl_->engine().fixedDeltaTime()); });
  PhysicsWorld* raw = world.get();
  engine.AddHook(Phase::Contacts, [raw] { raw->impl_->DispatchContacts(); });
  return *raw;
}

PhysicsWorld* PhysicsWorld::Current() {
  if (!Engine::HasCurrent()) return nullptr;
  Engine* e = &Engine::Current();
  for (auto& [eng, w] : Worlds())
    if (eng == e) return w;
  return nullptr;
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<detail::PhysicsWorldImpl>(engine)) {}

PhysicsWorld::~PhysicsWorld() {
  auto& w = Worlds();
  w.erase(std::remove_if(w.begin(), w.end(), [this](const auto& p) { return p.second == this; }), w.end());
}

Vec3 PhysicsWorld::gravity() const { return impl_->gravity(); }
void PhysicsWorld::SetGravity(const Vec3& g) { impl_->SetGravity(g); }
int PhysicsWorld::bodyCount() const { return impl_->bodyCount(); }
int PhysicsWorld::colliderCount() const { return impl_->colliderCount(); }
int PhysicsWorld::contactPairCount() const { return impl_->contactPairCount(); }

}  // namespace engine
