/*
 * Enters the collider into the engine's physics world on enable and takes it out on disable or
 * destruction. Changes in between only mark that world dirty.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"
#include "engine/physics/internal/ShapeFactory.h"

namespace engine {

Collider::~Collider() {
  if (world_) world_->RemoveCollider(this);
}

void Collider::OnEnable() { PhysicsWorld::Install(engine()).impl().AddCollider(this); }

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (isTrigger_ == trigger) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::SetMaterial(const PhysicsMaterial& m) {
  material_ = m;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (world_) world_->MarkDirty();
}

// Searches this object first, then its parents upwards. A disabled body is passed over, so one
// further up can still be found.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = &transform(); t; t = t->parent())
    for (auto& c : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()))
        if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

// Computed afresh from Describe and the Transform, so it needs no physics step to be current.
Bounds Collider::bounds() const {
  if (!isActiveAndEnabled()) return {};
  detail::ShapeDesc raw;
  Describe(raw);
  return detail::ShapeFactory::WorldBounds(raw, transform());
}

}  // namespace engine
