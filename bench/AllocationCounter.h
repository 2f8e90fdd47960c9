#pragma once
// Heap allocations counted by the benchmark programs' replaced global operator new.
#include <cstdint>

namespace rb::bench {
uint64_t AllocationCount();
}
