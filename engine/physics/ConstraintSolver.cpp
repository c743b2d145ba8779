#include "engine/physics/internal/ConstraintSolver.h"

namespace engine::detail {

namespace {
// A contact point gives one contact row and up to two friction rows (no body here has rolling
// friction, so that pool stays empty); a joint gives at most six rows, one per locked axis.
constexpr std::size_t kFrictionRowsPerPoint = 2;
constexpr std::size_t kRowsPerJoint = 6;
// The solver's fixed body for static colliders comes on top of the world's bodies.
constexpr std::size_t kFixedBodies = 1;

int Count(std::size_t n) { return static_cast<int>(n); }
}  // namespace

void ConstraintSolver::Reserve(std::size_t bodies, std::size_t contactPoints, std::size_t joints) {
  const std::size_t friction = contactPoints * kFrictionRowsPerPoint, jointRows = joints * kRowsPerJoint;
  m_tmpSolverBodyPool.reserve(Count(bodies + kFixedBodies));
  m_tmpSolverContactConstraintPool.reserve(Count(contactPoints));
  m_tmpSolverContactFrictionConstraintPool.reserve(Count(friction));
  m_tmpSolverNonContactConstraintPool.reserve(Count(jointRows));
  m_orderTmpConstraintPool.reserve(Count(contactPoints));
  m_orderFrictionConstraintPool.reserve(Count(friction));
  m_orderNonContactConstraintPool.reserve(Count(jointRows));
  m_tmpConstraintSizesPool.reserve(Count(joints));
}

}  // namespace engine::detail
