/*
 * Checks the pool through the addresses it hands out and its counts of slabs and free blocks. A
 * request plus its header is rounded up to a power-of-two block class, and a freed block waits for
 * the next request of that class. An unchanged slab count therefore means a request was met from
 * blocks already held. Tests that depend on this reuse skip themselves when kPooled is false; the
 * other two hold in both builds.
 */
#include "engine/core/BlockPool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using engine::BlockPool;

// The sanitizer build hands every block straight to the system, so nothing is reused there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

bool Aligned16(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 16 == 0; }

TEST(BlockPool, FreedBlockIsHandedOutAgainForTheSameClass) {
  if (!kPooled) GTEST_SKIP();
  BlockPool heap;
  void* a = heap.Allocate(40);
  const std::size_t slabs = heap.slabs();
  heap.Free(a);
  // 40 and 48 bytes share a class (64-byte blocks with the header).
  EXPECT_EQ(heap.Allocate(48), a);
  EXPECT_EQ(heap.slabs(), slabs);
}

TEST(BlockPool, ClassesDoNotShareBlocks) {
  if (!kPooled) GTEST_SKIP();
  BlockPool heap;
  void* small = heap.Allocate(8);
  heap.Free(small);
  // 200 bytes cannot fit the block just freed for 8, so that block has to stay on its own class's
  // list. Getting it back from the last Allocate(8) shows it was neither handed over nor lost.
  void* big = heap.Allocate(200);
  EXPECT_NE(big, small);
  std::memset(big, 0xab, 200);
  EXPECT_EQ(heap.Allocate(8), small);
}

TEST(BlockPool, EverySizeIsAlignedAndWholeAcrossClassEdges) {
  const std::size_t header = BlockPool::kHeader;
  // Taking the header off a block size gives the largest request that fills the block exactly; one
  // byte more spills into the next class, or past the pool at the largest.
  const std::size_t sizes[] = {0,
                               1,
                               BlockPool::kSmallestBlock - header,
                               BlockPool::kSmallestBlock - header + 1,
                               1000,
                               BlockPool::kLargestBlock - header,
                               BlockPool::kLargestBlock - header + 1,
                               1 << 20};
  BlockPool heap;
  std::vector<void*> live;
  for (std::size_t size : sizes) {
    void* p = heap.Allocate(size);
    ASSERT_NE(p, nullptr) << size;
    EXPECT_TRUE(Aligned16(p)) << size;
    std::memset(p, 0x5a, size);  // the sanitizer build sees an overrun into a neighbour
    live.push_back(p);
  }
  // Read back only once all the blocks are live, so bookkeeping written into a block by a later
  // allocation would show.
  for (std::size_t i = 0; i < live.size(); ++i)
    for (std::size_t j = 0; j < sizes[i]; ++j) ASSERT_EQ(static_cast<unsigned char*>(live[i])[j], 0x5a) << sizes[i];
  for (void* p : live) heap.Free(p);
  heap.Free(nullptr);
}

TEST(BlockPool, BlocksLargerThanTheBiggestClassGoStraightThrough) {
  BlockPool heap;
  // The header pushes this request past the largest class, so it takes no slab and leaves no free
  // block behind.
  void* p = heap.Allocate(BlockPool::kLargestBlock);
  EXPECT_EQ(heap.slabs(), 0u);
  heap.Free(p);
  EXPECT_EQ(heap.freeBlocks(), 0u);
}

TEST(BlockPool, AClassThatRunsDryDoublesSoGrowthCostsFewSlabs) {
  if (!kPooled) GTEST_SKIP();
  BlockPool heap;
  std::vector<void*> live;
  for (int i = 0; i < 1000; ++i) live.push_back(heap.Allocate(100));
  // 16, 32, 64, ... blocks: 1000 blocks take 7 slabs, not 1000 allocations.
  EXPECT_EQ(heap.slabs(), 7u);
  for (void* p : live) heap.Free(p);
  // The second thousand must come wholly from the blocks just freed.
  for (int i = 0; i < 1000; ++i) live[static_cast<std::size_t>(i)] = heap.Allocate(100);
  EXPECT_EQ(heap.slabs(), 7u);
  for (void* p : live) heap.Free(p);
}

TEST(BlockPool, HeadroomKeepsFreeBlocksOfEverySizeAheadOfUse) {
  if (!kPooled) GTEST_SKIP();
  BlockPool heap;
  std::vector<void*> live;
  for (int i = 0; i < 100; ++i) live.push_back(heap.Allocate(100));  // 128-byte blocks
  heap.KeepHeadroom();
  const std::size_t slabs = heap.slabs();
  heap.KeepHeadroom();
  EXPECT_EQ(heap.slabs(), slabs) << "headroom already there takes nothing";
  // A quarter of the 100 in use of their size, and the minimum of every other, come without a slab.
  for (std::size_t block = BlockPool::kSmallestBlock; block <= BlockPool::kLargestBlock; block <<= 1)
    for (std::size_t i = 0; i < (block == 128 ? 25 : BlockPool::kMinHeadroom); ++i) {
      live.push_back(heap.Allocate(block - BlockPool::kHeader));
      std::memset(live.back(), 0x5a, block - BlockPool::kHeader);
    }
  EXPECT_EQ(heap.slabs(), slabs);
  for (void* p : live) heap.Free(p);
}

TEST(BlockPool, ReservedNeedsOfOneClassAddUp) {
  if (!kPooled) GTEST_SKIP();
  BlockPool heap;
  // 30 and 20 make 50 blocks of one class. Reserving only the larger need would leave the loop
  // below short after 30.
  heap.Reserve({{40, 30}, {48, 20}, {BlockPool::kLargestBlock, 5}});  // 64-byte blocks, and one too big
  const std::size_t slabs = heap.slabs();
  std::vector<void*> live;
  for (int i = 0; i < 50; ++i) live.push_back(heap.Allocate(i % 2 ? 40 : 48));
  EXPECT_EQ(heap.slabs(), slabs);
  for (void* p : live) heap.Free(p);
}

}  // namespace
