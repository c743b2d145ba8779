#include "engine/physics/internal/BulletHeap.h"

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

void BulletHeap::Install() {
  static const bool once = [] {
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    return true;
  }();
  (void)once;
}

}  // namespace engine::detail
