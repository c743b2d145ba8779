#include "engine/physics/internal/BulletHeap.h"

#include <BulletCollision/CollisionDispatch/btHashedSimplePairCache.h>
#include <LinearMath/btAlignedAllocator.h>

namespace engine::detail {

namespace {
void* BulletAllocate(std::size_t size) { return BulletHeap::Shared().Allocate(size); }
void BulletFree(void* p) { BulletHeap::Shared().Free(p); }

// While the program starts, so no Bullet block can exist yet that another allocator made.
const bool g_installed = (BulletHeap::Install(), true);
}  // namespace

BlockPool& BulletHeap::Shared() {
  static BlockPool* pool = new BlockPool;
  return *pool;
}

void BulletHeap::ReserveForBodies(std::size_t bodies) {
  BlockPool& pool = Shared();
  // What Bullet makes for each pair of compound bodies that come near: a cache of their child
  // pairs with its pair list and two hash lists (room for two each), and a list of child
  // algorithms. Each request carries Bullet's alignment padding.
  constexpr std::size_t kPad = sizeof(void*) + 15;
  constexpr std::size_t kFirstRoom = 2;
  const std::size_t pairs = bodies * kNearPairsPerBody;
  pool.Reserve({{sizeof(btHashedSimplePairCache) + kPad, pairs},
                {kFirstRoom * sizeof(btSimplePair) + kPad, pairs},
                {kFirstRoom * sizeof(int) + kPad, 2 * pairs},
                {sizeof(void*) + kPad, pairs}});
  pool.KeepHeadroom();
}

void BulletHeap::Install() {
  static const bool once = [] {
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    return true;
  }();
  (void)once;
}

}  // namespace engine::detail
