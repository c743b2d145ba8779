/*
 * Hands out heap blocks from one free list per size class, under a single mutex. Allocate rounds a
 * request up to a class and pops a block, Refill carves a new slab when the list is empty, and
 * Free reads the class from the header in front of the block and pushes it back. Slabs stay with
 * the pool until it is destroyed, so memory freed in one class does not serve another.
 */
#include "engine/core/BlockPool.h"
#include "engine/core/PoolAllocator.h"

#include <algorithm>
#include <new>

namespace engine {

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPassThrough = true;
#else
constexpr bool kPassThrough = false;
#endif
}  // namespace

BlockPool::~BlockPool() {
  while (slabs_) {
    Slab* next = slabs_->next;
    ::operator delete(slabs_);
    slabs_ = next;
  }
}

// Index of the smallest class that fits: 40 bytes asked for make 56 with the header, 32 is too
// small and 64 fits, so class 1.
std::size_t BlockPool::ClassOf(std::size_t withHeader) {
  std::size_t c = 0;
  for (std::size_t block = kSmallestBlock; block < withHeader; block <<= 1) ++c;
  return c;
}

void* BlockPool::Allocate(std::size_t size) {
  const std::size_t withHeader = size + sizeof(Header);
  if (withHeader > kLargestBlock || kPassThrough) {
    auto* h = static_cast<Header*>(::operator new(withHeader));
    h->sizeClass = kLarge;
    return h + 1;
  }
  const std::size_t c = ClassOf(withHeader);
  std::lock_guard lock(mutex_);
  if (!free_[c]) Refill(c);
  FreeBlock* b = free_[c];
  free_[c] = b->next;
  --freeCount_[c];
  return b;
}

void BlockPool::Refill(std::size_t c) {
  const std::size_t block = kSmallestBlock << c;
  // Slabs of a class hold 16, 16, 32, 64 blocks and so on up to the 1 MiB cap, which for 64 KiB
  // blocks is 16.
  std::size_t n = blocks_[c] > kFirstSlabBlocks ? blocks_[c] : kFirstSlabBlocks;
  if (n * block > kLargestSlab) n = block >= kLargestSlab ? 1 : kLargestSlab / block;
  auto* slab = static_cast<Slab*>(::operator new(sizeof(Slab) + n * block));
  slab->next = slabs_;
  slabs_ = slab;
  ++slabCount_;
  auto* bytes = reinterpret_cast<unsigned char*>(slab + 1);
  // Pushed last to first, so blocks are handed out in address order. The header is written once
  // here and stays valid across reuse, as the free link sits behind it.
  for (std::size_t i = n; i-- > 0;) {
    auto* h = reinterpret_cast<Header*>(bytes + i * block);
    h->sizeClass = c;
    auto* f = reinterpret_cast<FreeBlock*>(h + 1);
    f->next = free_[c];
    free_[c] = f;
  }
  freeCount_[c] += n;
  blocks_[c] += n;
}

void BlockPool::KeepHeadroom() {
  if (kPassThrough) return;
  std::lock_guard lock(mutex_);
  for (std::size_t c = 0; c < kClasses; ++c) {
    if (blocks_[c] == 0) Refill(c);
    const std::size_t inUse = blocks_[c] - freeCount_[c];
    const std::size_t wanted = std::max(kMinHeadroom, inUse / kHeadroomShareOfUse);
    while (freeCount_[c] < wanted) Refill(c);
  }
}

void BlockPool::Reserve(std::initializer_list<Need> needs) {
  if (kPassThrough) return;
  std::array<std::size_t, kClasses> wanted{};
  for (const Need& n : needs)
    if (n.size + sizeof(Header) <= kLargestBlock) wanted[ClassOf(n.size + sizeof(Header))] += n.count;
  std::lock_guard lock(mutex_);
  for (std::size_t c = 0; c < kClasses; ++c)
    while (freeCount_[c] < wanted[c]) Refill(c);
}

void BlockPool::Free(void* p) {
  if (!p) return;
  Header* h = static_cast<Header*>(p) - 1;
  // Large blocks touch no shared state, so they need no lock.
  if (h->sizeClass == kLarge) {
    ::operator delete(h);
    return;
  }
  auto* b = static_cast<FreeBlock*>(p);
  std::lock_guard lock(mutex_);
  b->next = free_[h->sizeClass];
  free_[h->sizeClass] = b;
  ++freeCount_[h->sizeClass];
}

std::size_t BlockPool::slabs() const {
  std::lock_guard lock(mutex_);
  return slabCount_;
}

std::size_t BlockPool::freeBlocks() const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (std::size_t f : freeCount_) n += f;
  return n;
}

}  // namespace engine

namespace engine {

BlockPool& SharedRecordPool() {
  // Not deleted at exit, so statics destroyed late can still free their blocks.
  static BlockPool* pool = new BlockPool;
  return *pool;
}

}  // namespace engine
