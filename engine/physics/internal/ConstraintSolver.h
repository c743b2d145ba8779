#pragma once
// Private to engine/physics: Bullet's sequential impulse solver with room made ahead for its
// per-step pools (bodies, contact and friction rows, joint rows), which it otherwise grows the
// first time a step is busier than any before it.
#include <cstddef>

#include <btBulletDynamicsCommon.h>

namespace engine::detail {

class ConstraintSolver : public btSequentialImpulseConstraintSolver {
 public:
  // Room for a step of this many bodies, contact points and joints; never shrinks.
  void Reserve(std::size_t bodies, std::size_t contactPoints, std::size_t joints);
};

}  // namespace engine::detail
