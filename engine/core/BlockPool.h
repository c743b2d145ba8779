#pragma once
// Heap blocks recycled by size class, for what is made and dropped many times a second (Bullet's
// collision pairs, coroutine frames): a freed block goes on the free list of its class and is
// handed out again, so once the game has run for a moment none of that reaches the system
// allocator. A class that runs dry takes as many blocks again as it has in one slab, so a busier
// moment than any before costs one system allocation, not one per block. Blocks larger than the
// biggest class go straight through, and so does everything in the AddressSanitizer build, which
// sees use after free only in memory that really goes back to it.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <mutex>

namespace engine {

class BlockPool {
 public:
  // Sizes of the smallest and largest class, the block header included; classes double.
  static constexpr std::size_t kSmallestBlock = 32;
  static constexpr std::size_t kLargestBlock = 64 * 1024;
  static constexpr std::size_t kHeader = 16;

  BlockPool() = default;
  // Returns every slab to the system: no block of this pool may be used or freed afterwards.
  ~BlockPool();
  BlockPool(const BlockPool&) = delete;
  BlockPool& operator=(const BlockPool&) = delete;

  // At least `size` bytes, aligned for any scalar type (16 bytes).
  void* Allocate(std::size_t size);
  // A block from Allocate of this pool, or null.
  void Free(void* p);
  // Room made ahead, for a moment when nothing should reach the system allocator: every class
  // takes slabs until at least a quarter as many blocks as it has in use, and kMinHeadroom, are
  // free. The first call gives every class its first slab (about 2 MB of address space, a few
  // hundred KB touched). Nothing in the pass-through build.
  static constexpr std::size_t kMinHeadroom = 4;
  static constexpr std::size_t kHeadroomShareOfUse = 4;  // free blocks: a quarter of those in use
  void KeepHeadroom();
  // Blocks free for a use known ahead: `count` of `size` bytes for each need, added up where
  // needs share a class.
  struct Need {
    std::size_t size, count;
  };
  void Reserve(std::initializer_list<Need> needs);

  // Slabs taken from the system allocator so far, and blocks now waiting for reuse.
  std::size_t slabs() const;
  std::size_t freeBlocks() const;

 private:
  struct alignas(16) Header {
    std::size_t sizeClass;  // kLarge: straight from the system allocator
  };
  static_assert(sizeof(Header) == kHeader);
  struct FreeBlock {
    FreeBlock* next;
  };
  struct alignas(16) Slab {
    Slab* next;
  };
  static constexpr std::size_t kClasses = 12;  // 32 B .. 64 KiB
  static constexpr std::size_t kLarge = kClasses;
  static_assert((kSmallestBlock << (kClasses - 1)) == kLargestBlock);
  // A class's first slab holds this many blocks; no slab is larger than kLargestSlab (unless
  // one block is).
  static constexpr std::size_t kFirstSlabBlocks = 16;
  static constexpr std::size_t kLargestSlab = 1024 * 1024;

  static std::size_t ClassOf(std::size_t withHeader);
  void Refill(std::size_t sizeClass);  // with the lock held

  mutable std::mutex mutex_;  // coroutines and Bullet run on the main thread, but tests may not
  std::array<FreeBlock*, kClasses> free_{};
  std::array<std::size_t, kClasses> freeCount_{};
  std::array<std::size_t, kClasses> blocks_{};  // made so far, per class
  Slab* slabs_ = nullptr;
  std::size_t slabCount_ = 0;
};

}  // namespace engine
