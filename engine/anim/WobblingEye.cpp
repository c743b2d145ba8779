/*
 * Moves a damped point in the parent's x-y plane. Start makes the current local position the rest
 * point; each LateUpdate turns gravity and the parent's acceleration into velocity, then offset,
 * and holds the offset within a circle.
 */
#include "engine/anim/WobblingEye.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
constexpr float kGravity = 9.81f;  // m/s², straight down the world's y
}

void WobblingEye::Start() {
  rest_ = transform().localPosition();
  offset_ = velocity_ = Vec2(0);
  ownerFrames_ = 0;
}

void WobblingEye::LateUpdate() {
  const float dt = Time::deltaTime() * speed;
  if (dt <= 0) return;
  Transform* socket = transform().parent();
  if (!socket) return;
  // The owner's acceleration from its last positions: the pupil feels it backwards.
  const Vec3 at = socket->position();
  Vec3 ownerAcceleration(0);
  // The first update only stores a position and the second only a velocity, since differences
  // against unset values would kick the pupil.
  if (ownerFrames_ >= 1) {
    const Vec3 ownerVelocity = (at - lastOwnerPosition_) / dt;
    if (ownerFrames_ >= 2) ownerAcceleration = (ownerVelocity - lastOwnerVelocity_) / dt;
    lastOwnerVelocity_ = ownerVelocity;
  }
  lastOwnerPosition_ = at;
  if (ownerFrames_ < 2) ++ownerFrames_;
  const Vec3 push = Vec3(0, -kGravity * gravityMultiplier, 0) - ownerAcceleration;
  const Vec3 local = socket->InverseTransformDirection(push);
  velocity_ += Vec2(local.x, local.y) * dt;
  velocity_ *= std::exp(-damping * dt);
  offset_ += velocity_ * dt;
  const float distance = glm::length(offset_);
  // Tested first, so the division below always has a distance above zero.
  if (room <= 0) {
    offset_ = velocity_ = Vec2(0);
  } else if (distance > room) {
    const Vec2 n = offset_ / distance;
    offset_ = n * room;
    const float into = glm::dot(velocity_, n);
    // Only outward speed is turned back: 0.1 outward at bounciness 0.4 loses 0.14, leaving 0.04
    // inward.
    if (into > 0) velocity_ -= (1 + bounciness) * into * n;
  }
  transform().SetLocalPosition(rest_ + Vec3(offset_.x, offset_.y, 0));
}

}  // namespace engine
