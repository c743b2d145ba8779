#pragma once
// A ragdoll joint: ties this object's Rigidbody to a connected body (or to the world when none)
// at an anchor, letting it twist about `axis` between the low and high twist limits and swing
// about `swingAxis` up to swing1Limit and about their cross product up to swing2Limit (degrees).
// Anchor and axes are in this object's space. The rest pose is the pose of both bodies when the
// joint first takes hold; switching a body kinematic or dynamic keeps it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Rigidbody;
namespace detail {
struct JointState;
class PhysicsWorldImpl;
}  // namespace detail

class CharacterJoint final : public Component {
 public:
  ~CharacterJoint() override;

  Rigidbody* connectedBody() const { return connectedBody_.get(); }
  void SetConnectedBody(Rigidbody* body);
  const Vec3& anchor() const { return anchor_; }
  void SetAnchor(const Vec3& a);
  const Vec3& axis() const { return axis_; }
  void SetAxis(const Vec3& a);
  const Vec3& swingAxis() const { return swingAxis_; }
  void SetSwingAxis(const Vec3& a);
  float lowTwistLimit() const { return lowTwist_; }
  float highTwistLimit() const { return highTwist_; }
  void SetTwistLimits(float low, float high);
  float swing1Limit() const { return swing1_; }
  float swing2Limit() const { return swing2_; }
  void SetSwingLimits(float swing1, float swing2);
  // Whether the two joined bodies collide with each other (off by default).
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool e);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::PhysicsWorldImpl;
  void Changed(bool frames);

  Ref<Rigidbody> connectedBody_;
  Vec3 anchor_{0};
  Vec3 axis_{1, 0, 0};
  Vec3 swingAxis_{0, 1, 0};
  float lowTwist_ = -20.0f;
  float highTwist_ = 70.0f;
  float swing1_ = 40.0f;
  float swing2_ = 40.0f;
  bool enableCollision_ = false;
  detail::PhysicsWorldImpl* world_ = nullptr;
  detail::JointState* state_ = nullptr;
};

}  // namespace engine
