#pragma once
// Heap allocations made by the calling thread, counted by a replacement operator new when the
// benchmarks are built with KA_COUNT_ALLOCS=ON. Without it nothing is counted.
#include <cstdint>

namespace bench_support {

bool CountingAllocations();
// Allocations of this thread so far (0 when not counting).
std::uint64_t ThreadAllocations();

// The allocations of this thread while it lives, such as one frame's. With KA_ALLOC_TRACE set in
// the environment, the call stacks of the first of them are kept, and Report prints them to stderr
// (link with -rdynamic for names; pipe through c++filt). Windows do not nest.
class AllocWindow {
 public:
  AllocWindow();
  ~AllocWindow();
  AllocWindow(const AllocWindow&) = delete;
  AllocWindow& operator=(const AllocWindow&) = delete;
  std::uint64_t count() const { return ThreadAllocations() - start_; }
  // The kept stacks, for a window whose allocations count (a steady frame's).
  void Report() const;

 private:
  std::uint64_t start_;
};

}  // namespace bench_support
