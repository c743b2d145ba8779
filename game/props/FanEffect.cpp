/*
 * Pushes a body tagged Player against the fan's right axis while it stays in the trigger;
 * acceleration mode leaves mass out, and objects without a Rigidbody are skipped.
 */
#include "game/props/FanEffect.h"

#include "engine/physics/Rigidbody.h"

namespace game {

void FanEffect::OnTriggerStay(const engine::Contact& other) {
  if (other.tag != "Player") return;
  engine::GameObject* object = other.other.get();
  if (!object) return;
  engine::Rigidbody* body = object->GetComponent<engine::Rigidbody>();
  if (!body) return;
  const engine::Vec3 right = engine::V3::Normalized(transform().right());
  body->AddForce(-right * repulsionForce, engine::ForceMode::Acceleration);
}

}  // namespace game
