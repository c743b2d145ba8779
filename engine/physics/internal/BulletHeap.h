#pragma once
// Private to engine/physics: where Bullet's heap blocks come from. Bullet makes and drops
// collision algorithms, their child arrays, pair caches and manifolds whenever two bodies start
// or stop overlapping; all of it is recycled through one BlockPool, so a steady frame of play
// reaches the system allocator for none of it.
#include <cstddef>

#include "engine/core/BlockPool.h"

namespace engine::detail {

class BulletHeap {
 public:
  // The process's pool for Bullet, made on first use and never destroyed, since Bullet objects
  // in statics may outlive any other owner.
  static BlockPool& Shared();
  // Routes Bullet's allocations to Shared(). Safe to call again; must run before Bullet allocates
  // anything (the physics library calls it while the program starts).
  static void Install();
  // Room ahead in Shared() for a world of this many bodies, each near up to kNearPairsPerBody
  // others at once (a ragdoll's parts, a pile of players), and every size kept with headroom.
  static constexpr std::size_t kNearPairsPerBody = 8;
  static void ReserveForBodies(std::size_t bodies);
};

}  // namespace engine::detail
