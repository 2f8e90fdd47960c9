#pragma once
// Heap allocations made by the calling thread, counted by the replaced global operator new that
// tests/alloc/CountingNew.cpp puts into the test programs that prove "no allocation per frame"
// (tests/CMakeLists.txt lists them). Only the calling thread counts: an audio or worker thread
// never skews a frame's figure.
#include <cstdint>

namespace rb::test {

uint64_t ThreadAllocationCount();

// Heap allocations made while running `body` on this thread.
template <class Body>
uint64_t AllocationsDuring(Body&& body) {
    const uint64_t before = ThreadAllocationCount();
    body();
    return ThreadAllocationCount() - before;
}

}  // namespace rb::test
