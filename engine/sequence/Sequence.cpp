#include "engine/sequence/Sequence.h"

#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/sequence/SequenceScheduler.h"

namespace rb {

namespace {
// Size-bucketed free lists for coroutine frames. Main thread only, like everything in the loop.
// An empty bucket is refilled a block of frames at a time, so a fight whose number of running
// sequences keeps creeping to new peaks reaches the heap once per block instead of once per frame.
constexpr std::size_t kBucketBytes = 64;
constexpr std::size_t kBuckets = 32;  // frames up to 2 KiB are recycled; larger ones use the heap
constexpr std::size_t kFramesPerBlock = 16;

// Under AddressSanitizer every frame comes from the heap, so that a sequence touched after its
// end is reported instead of landing in a recycled frame.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycleFrames = false;
#else
constexpr bool kRecycleFrames = true;
#endif

std::size_t BucketOf(std::size_t size) { return size == 0 ? 1 : (size + kBucketBytes - 1) / kBucketBytes; }

class FramePool {
public:
    ~FramePool() {
        for (void* block : _blocks) ::operator delete(block);
    }
    void* Take(std::size_t bucket) {
        auto& list = _free[bucket];
        if (list.empty()) Refill(bucket);
        void* frame = list.back();
        list.pop_back();
        return frame;
    }
    // Never allocates: the list has room for every frame ever carved for its bucket.
    void Give(std::size_t bucket, void* frame) noexcept { _free[bucket].push_back(frame); }

private:
    void Refill(std::size_t bucket) {
        const std::size_t frameBytes = bucket * kBucketBytes;
        _carved[bucket] += kFramesPerBlock;
        _free[bucket].reserve(_carved[bucket]);
        _blocks.reserve(_blocks.size() + 1);
        auto* block = static_cast<std::byte*>(::operator new(frameBytes * kFramesPerBlock));
        _blocks.push_back(block);
        for (std::size_t i = kFramesPerBlock; i-- > 0;) _free[bucket].push_back(block + i * frameBytes);
    }

    std::vector<void*> _free[kBuckets];
    std::size_t _carved[kBuckets] = {};
    std::vector<void*> _blocks;  // what the frames were carved from; released at exit
};
FramePool& Pool() {
    static FramePool pool;
    return pool;
}
uint64_t gFramesFromTheHeap = 0;
}  // namespace

uint64_t Sequence::FramesFromTheHeap() { return gFramesFromTheHeap; }

void* Sequence::promise_type::operator new(std::size_t size) {
    const std::size_t bucket = BucketOf(size);
    if (kRecycleFrames && bucket < kBuckets) return Pool().Take(bucket);
    ++gFramesFromTheHeap;
    return ::operator new(size);
}

void Sequence::promise_type::operator delete(void* p, std::size_t size) noexcept {
    const std::size_t bucket = BucketOf(size);
    if (kRecycleFrames && bucket < kBuckets) {
        Pool().Give(bucket, p);
        return;
    }
    ::operator delete(p);
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& promise = h.promise();
    if (promise.continuation) {
        if (promise.task) promise.task->current = promise.continuation;
        return promise.continuation;
    }
    if (promise.task) promise.task->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::ChildAwaiter::await_suspend(Handle parent) noexcept {
    auto& childPromise = child.promise();
    childPromise.task = parent.promise().task;
    childPromise.continuation = parent;
    if (childPromise.task) childPromise.task->current = child;
    return child;
}

SequenceHandle::operator bool() const { return _task && _task->generation == _generation && _task->active; }

void WaitForSeconds::await_suspend(Sequence::Handle h) const noexcept {
    SequenceTask* task = h.promise().task;
    assert(task && "waits only work inside a sequence started with StartSequence");
    task->scheduler->SetWaitSeconds(*task, seconds, false);
}

void WaitForSecondsRealtime::await_suspend(Sequence::Handle h) const noexcept {
    SequenceTask* task = h.promise().task;
    assert(task && "waits only work inside a sequence started with StartSequence");
    task->scheduler->SetWaitSeconds(*task, seconds, true);
}

void WaitForFixedSeconds::await_suspend(Sequence::Handle h) const noexcept {
    SequenceTask* task = h.promise().task;
    assert(task && "waits only work inside a sequence started with StartSequence");
    task->scheduler->SetWaitFixedSeconds(*task, seconds);
}

void ScopedSequence::Reset() {
    if (_handle) _handle._task->scheduler->Stop(_handle);
    _handle = {};
}

void NextFrame::await_suspend(Sequence::Handle h) const noexcept {
    SequenceTask* task = h.promise().task;
    assert(task && "waits only work inside a sequence started with StartSequence");
    task->scheduler->SetWaitFrame(*task);
}

void NextFixedStep::await_suspend(Sequence::Handle h) const noexcept {
    SequenceTask* task = h.promise().task;
    assert(task && "waits only work inside a sequence started with StartSequence");
    task->scheduler->SetWaitFixedStep(*task);
}

namespace detail {
void SuspendUntil(Sequence::Handle h, bool (*test)(void*), void* context) noexcept {
    SequenceTask* task = h.promise().task;
    assert(task && "waits only work inside a sequence started with StartSequence");
    task->scheduler->SetWaitUntil(*task, test, context);
}
}  // namespace detail

}  // namespace rb
