#pragma once
// Heap allocations made by the calling thread, counted by a replacement operator new when the
// benchmarks are built with KA_COUNT_ALLOCS=ON. Without it nothing is counted.
#include <cstdint>

namespace bench_support {

bool CountingAllocations();
// Allocations of this thread so far (0 when not counting).
std::uint64_t ThreadAllocations();

}  // namespace bench_support
