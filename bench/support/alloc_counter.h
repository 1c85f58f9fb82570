#pragma once
// Counts heap allocations of the benchmark program, so a benchmark can report how
// many a frame makes and how many bytes a scene object holds.
#include <cstddef>
#include <cstdint>

namespace fp::bench {

struct HeapCounts {
  std::uint64_t allocations = 0;  ///< calls of operator new since the program began
  std::int64_t liveBytes = 0;     ///< bytes allocated and not yet freed
};

/// The counts now. Cheap: two relaxed atomic loads.
HeapCounts Heap();

/// Bytes the C allocator holds for the program now, whoever asked for them (the
/// physics library allocates past operator new).
std::int64_t MallocLiveBytes();

}  // namespace fp::bench
