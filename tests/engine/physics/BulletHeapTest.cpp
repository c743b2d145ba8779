/*
 * Checks that memory requested through Bullet's aligned allocator comes from the engine's shared
 * block pool and returns to it.
 */
#include "engine/physics/internal/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

using engine::detail::BulletHeap;

TEST(BulletHeap, BulletAllocatesFromTheSharedPool) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer build reuses no block";
#endif
  engine::BlockPool& shared = BulletHeap::Shared();
  void* p = btAlignedAlloc(100, 16);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 16, 0u);
  const std::size_t before = shared.freeBlocks();
  btAlignedFree(p);
  EXPECT_EQ(shared.freeBlocks(), before + 1);
  // The same size again must take a pooled block, which brings the free count back to where it
  // was.
  void* again = btAlignedAlloc(100, 16);
  EXPECT_EQ(shared.freeBlocks(), before);
  btAlignedFree(again);
}

}  // namespace
