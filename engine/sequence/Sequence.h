#pragma once
// Timed sequences: C++20 coroutines hosted by a component. A sequence runs at once up to its first
// wait, then resumes from the frame loop: seconds of scaled time, the next frame, the next physics
// step, a predicate, or another sequence run to its end.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace rb {

struct SequenceTask;
class SequenceScheduler;

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        SequenceTask* task = nullptr;
        std::coroutine_handle<> continuation;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const { throw; }

        // Coroutine frames come from a recycling pool: starting a sequence in steady state does
        // not touch the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(_handle); }

    // `co_await Child()` runs the child to its end inside the same host.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & noexcept { return {_handle}; }
    ChildAwaiter operator co_await() && noexcept { return {_handle}; }

    Handle Release() { return std::exchange(_handle, {}); }

    // Coroutine frames taken from the heap instead of the recycling pool: those too large for it,
    // and, under AddressSanitizer, every one (so a sequence touched after its end is reported).
    // Allocation tests set these apart from the frame's own allocations.
    static uint64_t FramesFromTheHeap();

private:
    explicit Sequence(Handle h) : _handle(h) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

// Identifies a running sequence; reads false once it has ended or was stopped.
class SequenceHandle {
public:
    SequenceHandle() = default;
    explicit operator bool() const;
    bool IsRunning() const { return static_cast<bool>(*this); }

private:
    friend class SequenceScheduler;
    friend class ScopedSequence;
    SequenceHandle(SequenceTask* task, uint32_t generation) : _task(task), _generation(generation) {}
    SequenceTask* _task = nullptr;
    uint32_t _generation = 0;
};

// Owns a running sequence: stops it when reset, given another sequence, moved over or destroyed. A
// state object of an actor's state machine keeps its loops in these, so that leaving the state (or
// the state's owner going away) ends exactly that state's loops while the host's other sequences go
// on. Stopping from inside the owned sequence itself is safe: it ends at its next wait. Like every
// handle it must not outlive the scene its sequence runs in (states live on their host's component).
class ScopedSequence {
public:
    ScopedSequence() = default;
    ScopedSequence(SequenceHandle handle) : _handle(handle) {}
    ScopedSequence(ScopedSequence&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    ScopedSequence& operator=(ScopedSequence&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ScopedSequence& operator=(SequenceHandle handle) {
        Reset();
        _handle = handle;
        return *this;
    }
    ScopedSequence(const ScopedSequence&) = delete;
    ScopedSequence& operator=(const ScopedSequence&) = delete;
    ~ScopedSequence() { Reset(); }

    // Stops the owned sequence, if it still runs.
    void Reset();
    explicit operator bool() const { return static_cast<bool>(_handle); }
    bool IsRunning() const { return static_cast<bool>(_handle); }
    const SequenceHandle& handle() const { return _handle; }

private:
    SequenceHandle _handle;
};

// --- waits -----------------------------------------------------------------------------------------

// Resumes in the first frame whose scaled time has advanced by at least `seconds` since the wait
// began; it waits while the time scale is 0.
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// The same on unscaled time: runs while the game is paused.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Seconds counted on fixed time: resumes right after the physics step at which the fixed time
// simulated since the wait began reaches `seconds` (at a 0.02 s step, 0.5 s is the 25th step; a
// wait of 0 is the next step). "Wait t, then once per physics step" loops start on the step itself,
// not a frame late as a frame-phase wait would; scaled, so it waits while the time scale is 0.
struct WaitForFixedSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

namespace detail {
void SuspendUntil(Sequence::Handle h, bool (*test)(void*), void* context) noexcept;
}

// Resumes in the first frame (from the next one on) whose update finds the predicate true; a
// predicate already true does not wait at all.
template <class Predicate>
struct WaitUntil {
    Predicate predicate;
    bool await_ready() { return predicate(); }
    void await_suspend(Sequence::Handle h) noexcept {
        detail::SuspendUntil(h, [](void* self) { return static_cast<WaitUntil*>(self)->predicate(); }, this);
    }
    void await_resume() const noexcept {}
};
template <class Predicate>
WaitUntil(Predicate) -> WaitUntil<Predicate>;

template <class Predicate>
struct WaitWhile {
    Predicate predicate;
    bool await_ready() { return !predicate(); }
    void await_suspend(Sequence::Handle h) noexcept {
        detail::SuspendUntil(h, [](void* self) { return !static_cast<WaitWhile*>(self)->predicate(); }, this);
    }
    void await_resume() const noexcept {}
};
template <class Predicate>
WaitWhile(Predicate) -> WaitWhile<Predicate>;

}  // namespace rb
