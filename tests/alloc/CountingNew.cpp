// The global operator new of the allocation-proving test programs: counts per thread, then
// allocates as usual (malloc, so the sanitizers still watch every block).
#include <cstdlib>
#include <new>

#include "tests/support/AllocationCount.h"

namespace {
// One counter per thread: work on another thread does not disturb a measurement, and the increment
// needs no lock. It is not reset here, so a caller compares two readings.
thread_local uint64_t tAllocations = 0;

void* Allocate(std::size_t size) {
    // Counted before malloc is called, so a request that fails counts as well.
    ++tAllocations;
    // malloc(0) may return null, which AllocateOrThrow would take for a lack of memory; one byte
    // avoids that.
    return std::malloc(size ? size : 1);
}
void* AllocateOrThrow(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t size, std::align_val_t align) {
    ++tAllocations;
    const auto alignment = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc may demand: 40 bytes
    // at 32 become 71 / 32 * 32 = 64. A size of nought stays nought and gets one whole alignment
    // below.
    const std::size_t rounded = (size + alignment - 1) / alignment * alignment;
    return std::aligned_alloc(alignment, rounded ? rounded : alignment);
}
}  // namespace

namespace rb::test {
uint64_t ThreadAllocationCount() { return tAllocations; }
}  // namespace rb::test

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = AllocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    if (void* p = AllocateAligned(size, align)) return p;
    throw std::bad_alloc();
}
// Blocks from malloc and from aligned_alloc are both given back with free, so every form of delete
// can ignore size and alignment.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
