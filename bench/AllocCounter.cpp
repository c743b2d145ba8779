#include "AllocCounter.h"

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <RecastAlloc.h>

#include <cstdlib>
#include <new>

namespace {
// Per thread: the audio callback and the outbox worker allocate on their own threads, which a
// frame of the main thread does not pay for.
thread_local std::uint64_t t_allocations = 0;
}  // namespace

namespace bench_support {

#ifdef KA_COUNT_ALLOCS
bool CountingAllocations() { return true; }
std::uint64_t ThreadAllocations() { return t_allocations; }
#else
bool CountingAllocations() { return false; }
std::uint64_t ThreadAllocations() { return 0; }
#endif

}  // namespace bench_support

#ifdef KA_COUNT_ALLOCS
namespace {
void* Allocate(std::size_t size) {
  ++t_allocations;
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
  ++t_allocations;
  std::size_t a = static_cast<std::size_t>(align);
  std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
// Bullet, Recast and Detour allocate through their own hooks, not operator new.
namespace {
void* BulletAlloc(std::size_t size) {
  ++t_allocations;
  return std::malloc(size);
}
void* DetourAlloc(std::size_t size, dtAllocHint) {
  ++t_allocations;
  return std::malloc(size);
}
void* RecastAlloc(std::size_t size, rcAllocHint) {
  ++t_allocations;
  return std::malloc(size);
}
const bool g_libraryCounters = [] {
  btAlignedAllocSetCustom(BulletAlloc, std::free);
  dtAllocSetCustom(DetourAlloc, std::free);
  rcAllocSetCustom(RecastAlloc, std::free);
  return true;
}();
}  // namespace

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#endif
