#pragma once
// An allocator over one shared BlockPool, for small records that are made and dropped many times
// a second (tweens): std::allocate_shared<T>(PoolAllocator<T>(), ...) takes their blocks from the
// pool, so once the game has run for a moment they no longer reach the system allocator.
#include <cstddef>

#include "engine/core/BlockPool.h"

namespace engine {

// Never destroyed: a record held by a static may go after every other static.
BlockPool& SharedRecordPool();

template <class T>
struct PoolAllocator {
  using value_type = T;
  static_assert(alignof(T) <= BlockPool::kHeader, "the pool aligns blocks to 16 bytes");

  PoolAllocator() = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(SharedRecordPool().Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t) noexcept { SharedRecordPool().Free(p); }

  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine
