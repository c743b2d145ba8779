#pragma once
// Surface response of a collider. Friction is one coefficient (the dynamic one drives sliding);
// when two materials meet, the combine mode ranking higher wins: Maximum > Multiply > Minimum > Average.
namespace engine {

enum class PhysicsMaterialCombine { Average, Minimum, Multiply, Maximum };

struct PhysicsMaterial {
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  float bounciness = 0.0f;
  PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
  PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;
  friend bool operator==(const PhysicsMaterial&, const PhysicsMaterial&) = default;
};

}  // namespace engine
