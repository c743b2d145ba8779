#pragma once
// A body the physics world moves. Its shape is made of the colliders on its object and on
// children that have no body of their own. Dynamic bodies write their pose to the Transform after
// every step; setting the Transform from game code teleports the body at the next step (velocity
// kept). Kinematic bodies follow their Transform (a teleport, no push velocity) or MovePosition /
// MoveRotation (swept over the next step, pushing what is in the way).
//
// Per step, for an awake dynamic body: v = (v + queued changes + g*dt) * max(0, 1 - drag*dt),
// and the same for the angular velocity with angularDrag (then clamped to maxAngularVelocity).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

namespace detail {
struct BodyState;
class PhysicsWorldImpl;
}  // namespace detail

// How a force call changes the velocity at the next step (m = mass, dt = fixed step):
// Force dv = F/m*dt, Acceleration dv = a*dt, Impulse dv = J/m, VelocityChange dv = v.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

// Axes a body may not move along or turn about (world axes), combined as bits.
namespace RigidbodyConstraints {
enum : int {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
}  // namespace RigidbodyConstraints

class Rigidbody final : public Component {
 public:
  Rigidbody() = default;
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float m);
  float drag() const { return drag_; }
  void SetDrag(float d) { drag_ = d < 0 ? 0 : d; }
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
  float maxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float w) { maxAngularVelocity_ = w < 0 ? 0 : w; }
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool g) { useGravity_ = g; }
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool k);
  int constraints() const { return constraints_; }
  void SetConstraints(int c);
  bool freezeRotation() const;
  void SetFreezeRotation(bool freeze);
  CollisionDetectionMode collisionDetectionMode() const { return collisionMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode m);

  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  Vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vec3& w);
  // The body's pose as the physics world holds it; setting it moves body and Transform at once.
  Vec3 position() const;
  void SetPosition(const Vec3& p);
  Quat rotation() const;
  void SetRotation(const Quat& q);
  // The body's origin: mass is centred on the object's position.
  Vec3 worldCenterOfMass() const { return position(); }
  Vec3 GetPointVelocity(const Vec3& worldPoint) const;

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // Force through a world point: the linear part as AddForce plus the torque about the centre of mass.
  void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
  // Pushes away from the explosion with force * (1 - distance/radius); nothing beyond the radius
  // (radius 0: full force everywhere). The push direction is taken from a point upwardsModifier
  // below the explosion, which lifts bodies on the ground.
  void AddExplosionForce(float force, const Vec3& explosionPosition, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  // Kinematic: reach this pose over the next step. Dynamic: teleport there at the next step.
  void MovePosition(const Vec3& p);
  void MoveRotation(const Quat& q);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::PhysicsWorldImpl;
  void QueueLinear(const Vec3& v, ForceMode mode);
  void QueueAngular(const Vec3& v, ForceMode mode);

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  int constraints_ = RigidbodyConstraints::None;
  CollisionDetectionMode collisionMode_ = CollisionDetectionMode::Discrete;

  // Held here until the body exists in the world.
  Vec3 velocity_{0};
  Vec3 angularVelocity_{0};
  bool sleeping_ = false;

  // Queued for the next step, by mode, so mass and inertia are read when the step runs.
  Vec3 force_{0}, acceleration_{0}, impulse_{0}, velocityChange_{0};
  Vec3 torque_{0}, angularAcceleration_{0}, angularImpulse_{0}, angularVelocityChange_{0};
  bool hasMovePosition_ = false, hasMoveRotation_ = false;
  Vec3 movePosition_{0};
  Quat moveRotation_{1, 0, 0, 0};

  detail::PhysicsWorldImpl* world_ = nullptr;
  detail::BodyState* state_ = nullptr;
};

}  // namespace engine
