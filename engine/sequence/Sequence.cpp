#include "engine/sequence/Sequence.h"

#include <cassert>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/sequence/SequenceScheduler.h"

namespace rb {

namespace {
// Size-bucketed free lists for coroutine frames. Main thread only, like everything in the loop.
constexpr std::size_t kBucketBytes = 64;
constexpr std::size_t kBuckets = 32;  // frames up to 2 KiB are recycled; larger ones use the heap

struct FramePool {
    std::vector<void*> free[kBuckets];
    ~FramePool() {
        for (auto& list : free)
            for (void* p : list) ::operator delete(p);
    }
};
FramePool& Pool() {
    static FramePool pool;
    return pool;
}
}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    const std::size_t bucket = (size + kBucketBytes - 1) / kBucketBytes;
    if (bucket < kBuckets) {
        auto& list = Pool().free[bucket];
        if (!list.empty()) {
            void* p = list.back();
            list.pop_back();
            return p;
        }
        return ::operator new(bucket * kBucketBytes);
    }
    return ::operator new(size);
}

void Sequence::promise_type::operator delete(void* p, std::size_t size) noexcept {
    const std::size_t bucket = (size + kBucketBytes - 1) / kBucketBytes;
    if (bucket < kBuckets) {
        auto& list = Pool().free[bucket];
        try {
            list.push_back(p);
            return;
        } catch (...) {
        }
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
