#include "AllocCounter.h"

#include <DetourAlloc.h>
#include <RecastAlloc.h>
#include <execinfo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
// Per thread: the audio callback and the outbox worker allocate on their own threads, which a
// frame of the main thread does not pay for.
thread_local std::uint64_t t_allocations = 0;
thread_local bool t_inWindow = false;
thread_local bool t_tracing = false;  // inside a capture (backtrace may allocate itself)

bool TraceWanted() {
  static const bool wanted = std::getenv("KA_ALLOC_TRACE") != nullptr;
  return wanted;
}

// The stacks of the open window's first allocations, in fixed storage so keeping them allocates
// nothing.
constexpr int kKeptStacks = 32, kDepth = 24;
struct KeptStack {
  std::size_t size;
  int depth;
  void* frames[kDepth];
};
thread_local KeptStack t_stacks[kKeptStacks];
thread_local int t_kept = 0;

// Kept out of line, so the stack always starts with this frame and then the allocating function
// (operator new or a library hook, whatever was inlined into it): printing skips exactly one.
[[maybe_unused, gnu::noinline]] void Counted(std::size_t size) {
  ++t_allocations;
  if (!t_inWindow || t_tracing || t_kept == kKeptStacks || !TraceWanted()) return;
  t_tracing = true;
  KeptStack& k = t_stacks[t_kept++];
  k.size = size;
  k.depth = backtrace(k.frames, kDepth);
  t_tracing = false;
}
}  // namespace

namespace bench_support {

#ifdef KA_COUNT_ALLOCS
bool CountingAllocations() { return true; }
std::uint64_t ThreadAllocations() { return t_allocations; }
#else
bool CountingAllocations() { return false; }
std::uint64_t ThreadAllocations() { return 0; }
#endif

AllocWindow::AllocWindow() : start_(ThreadAllocations()) {
  t_inWindow = true;
  t_kept = 0;
}
AllocWindow::~AllocWindow() { t_inWindow = false; }

void AllocWindow::Report() const {
  for (int i = 0; i < t_kept; ++i) {
    char line[64];
    int len = std::snprintf(line, sizeof line, "-- allocation of %zu bytes\n", t_stacks[i].size);
    if (len > 0) (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(len));
    backtrace_symbols_fd(t_stacks[i].frames + 1, t_stacks[i].depth - 1, STDERR_FILENO);
  }
}

}  // namespace bench_support

#ifdef KA_COUNT_ALLOCS
namespace {
void* Allocate(std::size_t size) {
  Counted(size);
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Counted(size);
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
// Recast and Detour allocate through their own hooks, not operator new. Bullet's blocks come from
// the physics layer's heap, which takes its fresh ones with operator new and so is counted above.
namespace {
void* DetourAlloc(std::size_t size, dtAllocHint) {
  Counted(size);
  return std::malloc(size);
}
void* RecastAlloc(std::size_t size, rcAllocHint) {
  Counted(size);
  return std::malloc(size);
}
const bool g_libraryCounters = [] {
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
