#pragma once
// Heap allocations made by the calling thread, counted by the replaced global operator new that
// tests/alloc/CountingNew.cpp puts into the test programs that prove "no allocation per frame"
// (tests/CMakeLists.txt lists them). Only the calling thread counts: an audio or worker thread
// never skews a frame's figure.
#include <cstdint>

#include "engine/sequence/Sequence.h"

namespace rb::test {

uint64_t ThreadAllocationCount();

// Heap allocations made while running `body` on this thread, less the coroutine frames that the
// sanitised build takes from the heap on purpose (a release build recycles them, and counts any it
// could not).
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSequenceFramesFromTheHeap = true;
#else
inline constexpr bool kSequenceFramesFromTheHeap = false;
#endif
template <class Body>
uint64_t AllocationsDuring(Body&& body) {
    const uint64_t before = ThreadAllocationCount();
    const uint64_t framesBefore = Sequence::FramesFromTheHeap();
    body();
    const uint64_t frames = kSequenceFramesFromTheHeap ? Sequence::FramesFromTheHeap() - framesBefore : 0;
    return ThreadAllocationCount() - before - frames;
}

}  // namespace rb::test
