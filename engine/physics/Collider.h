#pragma once
// Base of every collider. A collider with no Rigidbody on its object or a parent is static;
// otherwise it is part of that body's shape (or, as a trigger, follows it). The object's
// lossy scale scales the shape. Colliders take part while enabled and active.
#include "engine/core/Component.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicsMaterial.h"

namespace engine {

class Rigidbody;
namespace detail {
struct ShapeDesc;
struct ColliderState;
class PhysicsWorldImpl;
}  // namespace detail

class Collider : public Component {
 public:
  ~Collider() override;

  // Triggers have no contact response; they report OnTriggerEnter/Stay/Exit instead of collisions.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  const PhysicsMaterial& material() const { return material_; }
  void SetMaterial(const PhysicsMaterial& m);

  // The nearest enabled Rigidbody on this object or a parent, or null.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape as the Transform places it now; empty while not taking part.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  // Subclasses call this when a shape parameter changes, so queries see it before the next step.
  void ShapeChanged();

 private:
  friend class detail::PhysicsWorldImpl;
  // The shape in the object's space with its lossy scale applied.
  virtual void Describe(detail::ShapeDesc& out) const = 0;

  bool isTrigger_ = false;
  PhysicsMaterial material_;
  detail::PhysicsWorldImpl* world_ = nullptr;
  detail::ColliderState* state_ = nullptr;
};

}  // namespace engine
