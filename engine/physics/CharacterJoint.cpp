/*
 * Holds a joint's settings and passes changes on to the physics world while the joint is in it.
 * Enabling adds the joint to the engine's world, and disabling or destroying removes it.
 */
#include "engine/physics/CharacterJoint.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace engine {

CharacterJoint::~CharacterJoint() {
  if (world_) world_->RemoveJoint(this);
}

void CharacterJoint::OnEnable() { PhysicsWorld::Install(engine()).impl().AddJoint(this); }

void CharacterJoint::OnDisable() {
  if (world_) world_->RemoveJoint(this);
}

// Without a world_ the new value is just stored. Setters pass frames as true for the body, anchor
// or axes, and false for limits and the collision flag.
void CharacterJoint::Changed(bool frames) {
  if (!world_) return;
  world_->JointChanged(this, frames);
}

void CharacterJoint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = body;
  Changed(true);
}

void CharacterJoint::SetAnchor(const Vec3& a) {
  anchor_ = a;
  Changed(true);
}

void CharacterJoint::SetAxis(const Vec3& a) {
  axis_ = a;
  Changed(true);
}

void CharacterJoint::SetSwingAxis(const Vec3& a) {
  swingAxis_ = a;
  Changed(true);
}

// Accepts the limits in either order: 70 and -200 become a low of -180 and a high of 70.
void CharacterJoint::SetTwistLimits(float low, float high) {
  lowTwist_ = std::clamp(std::min(low, high), -180.0f, 180.0f);
  highTwist_ = std::clamp(std::max(low, high), -180.0f, 180.0f);
  Changed(false);
}

void CharacterJoint::SetSwingLimits(float swing1, float swing2) {
  swing1_ = std::clamp(swing1, 0.0f, 180.0f);
  swing2_ = std::clamp(swing2, 0.0f, 180.0f);
  Changed(false);
}

void CharacterJoint::SetEnableCollision(bool e) {
  enableCollision_ = e;
  Changed(false);
}

}  // namespace engine
