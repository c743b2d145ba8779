/*
 * Lets callers read and drive a body whether or not it has a Bullet counterpart yet. Getters
 * prefer the live Bullet body and fall back on members or the transform, while setters for
 * velocity and pose write both sides. Forces and move targets are only stored here, not applied.
 * Enabling puts the body into the engine's physics world; disabling or destruction takes it out.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace engine {

using detail::ToBt;
using detail::ToQuat;
using detail::ToVec;

namespace {
// Null while there is no state or the state holds no Bullet body, so callers need a fallback.
btRigidBody* BodyOf(const detail::BodyState* s) { return s && s->body ? s->body.get() : nullptr; }
}  // namespace

Rigidbody::~Rigidbody() {
  if (world_) world_->RemoveBody(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Install(engine()).impl().AddBody(this); }

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(this);
}

// The floor keeps a zero or negative mass from being stored: SetMass(0) gives 1e-7.
void Rigidbody::SetMass(float m) { mass_ = std::max(m, 1e-7f); }

void Rigidbody::SetIsKinematic(bool k) {
  if (isKinematic_ == k) return;
  isKinematic_ = k;
  if (world_) world_->MarkDirty();
}

void Rigidbody::SetConstraints(int c) { constraints_ = c & RigidbodyConstraints::FreezeAll; }

bool Rigidbody::freezeRotation() const {
  // Compares with the whole mask, so a partly set mask counts as not frozen.
  return (constraints_ & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation;
}

void Rigidbody::SetFreezeRotation(bool freeze) {
  if (freeze)
    constraints_ |= RigidbodyConstraints::FreezeRotation;
  else
    constraints_ &= ~RigidbodyConstraints::FreezeRotation;
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode m) { collisionMode_ = m; }

Vec3 Rigidbody::velocity() const {
  if (btRigidBody* b = BodyOf(state_)) return ToVec(b->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  velocity_ = v;
  if (btRigidBody* b = BodyOf(state_)) {
    b->setLinearVelocity(ToBt(v));
    // Only a nonzero velocity wakes the body; writing zero leaves a sleeping one asleep.
    if (v != Vec3(0) && !isKinematic_) b->activate(true);
  }
  if (v != Vec3(0)) sleeping_ = false;
}

Vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = BodyOf(state_)) return ToVec(b->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  angularVelocity_ = w;
  if (btRigidBody* b = BodyOf(state_)) {
    b->setAngularVelocity(ToBt(w));
    if (w != Vec3(0) && !isKinematic_) b->activate(true);
  }
  if (w != Vec3(0)) sleeping_ = false;
}

Vec3 Rigidbody::position() const {
  if (btRigidBody* b = BodyOf(state_)) return ToVec(b->getWorldTransform().getOrigin());
  return transform().position();
}

Quat Rigidbody::rotation() const {
  if (btRigidBody* b = BodyOf(state_)) return ToQuat(b->getWorldTransform().getRotation());
  return transform().rotation();
}

void Rigidbody::SetPosition(const Vec3& p) {
  transform().SetPosition(p);
  if (btRigidBody* b = BodyOf(state_)) {
    btTransform tr = b->getWorldTransform();
    tr.setOrigin(ToBt(p));
    b->setWorldTransform(tr);
    // Bullet feeds motion states from the interpolation transform, so leaving the old one there
    // could report the previous pose.
    b->setInterpolationWorldTransform(tr);
    // Broadphase boxes don't follow a manual move; without this refresh, queries could miss the
    // body at its new place.
    if (state_->inWorld) world_->collisionWorld().updateSingleAabb(b);
    state_->lastPos = transform().position();
  }
}

void Rigidbody::SetRotation(const Quat& q) {
  transform().SetRotation(q);
  if (btRigidBody* b = BodyOf(state_)) {
    btTransform tr = b->getWorldTransform();
    tr.setRotation(ToBt(glm::normalize(q)));
    b->setWorldTransform(tr);
    b->setInterpolationWorldTransform(tr);
    if (state_->inWorld) world_->collisionWorld().updateSingleAabb(b);
    state_->lastRot = transform().rotation();
  }
}

// Adds the spin's share, angular velocity cross the arm from the centre of mass. With no linear
// velocity, a spin of (0,0,2) and an arm of (3,0,0) give (0,6,0).
Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
  return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// Calls add up in a separate accumulator per mode, since mass and time step enter differently in
// each. Even a zero vector wakes the body.
void Rigidbody::QueueLinear(const Vec3& v, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      force_ += v;
      break;
    case ForceMode::Acceleration:
      acceleration_ += v;
      break;
    case ForceMode::Impulse:
      impulse_ += v;
      break;
    case ForceMode::VelocityChange:
      velocityChange_ += v;
      break;
  }
  WakeUp();
}

void Rigidbody::QueueAngular(const Vec3& v, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      torque_ += v;
      break;
    case ForceMode::Acceleration:
      angularAcceleration_ += v;
      break;
    case ForceMode::Impulse:
      angularImpulse_ += v;
      break;
    case ForceMode::VelocityChange:
      angularVelocityChange_ += v;
      break;
  }
  WakeUp();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) { QueueLinear(force, mode); }
void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) { QueueLinear(rotation() * force, mode); }
void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) { QueueAngular(torque, mode); }
void Rigidbody::AddRelativeTorque(const Vec3& torque, ForceMode mode) { QueueAngular(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
  QueueLinear(force, mode);
  Vec3 torque = glm::cross(position - worldCenterOfMass(), force);
  // The mass-free modes mean "as if this body's mass were pushed", so the torque gets the mass back.
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Impulse:
      QueueAngular(torque, mode);
      break;
    case ForceMode::Acceleration:
      // With mass 2, an acceleration of (0,3,0) applied one unit along x from the centre gives a
      // cross product of (0,0,3), queued as a torque of (0,0,6).
      QueueAngular(torque * mass_, ForceMode::Force);
      break;
    case ForceMode::VelocityChange:
      QueueAngular(torque * mass_, ForceMode::Impulse);
      break;
  }
}

void Rigidbody::AddExplosionForce(float force, const Vec3& explosionPosition, float radius, float upwardsModifier,
                                  ForceMode mode) {
  Vec3 com = worldCenterOfMass();
  float distance = glm::length(com - explosionPosition);
  if (radius > 0 && distance > radius) return;
  // Fades linearly to zero at the radius: distance 4 of 10 leaves 0.6, so a force of 100 pushes
  // with 60. A radius of zero or less means no cutoff and no fading.
  float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  // Lowering the origin tilts the push upwards; the falloff above still uses the true distance.
  Vec3 from = explosionPosition - Vec3(0, upwardsModifier, 0);
  Vec3 dir = com - from;
  float len = glm::length(dir);
  // A centre lying on the origin has no direction and would divide by zero, so it is pushed
  // straight up.
  dir = len > 1e-6f ? dir / len : Vec3(0, 1, 0);
  AddForce(dir * (force * falloff), mode);
}

// Stores a target only; a later call replaces it, and position() doesn't change here.
void Rigidbody::MovePosition(const Vec3& p) {
  hasMovePosition_ = true;
  movePosition_ = p;
}

void Rigidbody::MoveRotation(const Quat& q) {
  hasMoveRotation_ = true;
  moveRotation_ = glm::normalize(q);
}

// Clears velocities on both sides, but leaves queued forces in their accumulators.
void Rigidbody::Sleep() {
  sleeping_ = true;
  velocity_ = angularVelocity_ = Vec3(0);
  if (btRigidBody* b = BodyOf(state_)) {
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    if (!isKinematic_) b->setActivationState(ISLAND_SLEEPING);
  }
}

void Rigidbody::WakeUp() {
  sleeping_ = false;
  if (btRigidBody* b = BodyOf(state_))
    if (!isKinematic_) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
  // Bullet can put a body to sleep by itself, so its state outranks the local flag.
  if (btRigidBody* b = BodyOf(state_)) return b->getActivationState() == ISLAND_SLEEPING;
  return sleeping_;
}

}  // namespace engine
