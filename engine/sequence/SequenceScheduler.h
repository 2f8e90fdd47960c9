#pragma once
// Runs the scene's timed sequences and delayed calls (Invoke) from the frame loop. Tasks are pooled:
// starting, waiting and ending a sequence allocates nothing once the pool has grown.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/InplaceFunction.h"
#include "engine/sequence/Sequence.h"

namespace rb {

class Component;
struct TimeState;

enum class WaitKind : uint8_t { None, Seconds, SecondsRealtime, FixedSeconds, Frame, FixedStep, Until };

struct SequenceTask {
    SequenceScheduler* scheduler = nullptr;
    const Component* host = nullptr;
    Sequence::Handle root;
    std::coroutine_handle<> current;
    WaitKind wait = WaitKind::None;
    double resumeAt = 0.0;
    int resumeFrame = 0;
    uint64_t resumeStep = 0;
    bool (*until)(void*) = nullptr;
    void* untilContext = nullptr;
    uint32_t generation = 1;
    bool active = false;
    bool resuming = false;
    bool stopRequested = false;
    bool finished = false;
};

class SequenceScheduler {
public:
    explicit SequenceScheduler(const TimeState& time);
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    SequenceHandle Start(const Component& host, Sequence sequence);
    void Stop(SequenceHandle handle);
    void StopAll(const Component& host);
    // Every sequence hosted by a component for which `pred` is true (deactivation of an object).
    template <class Pred>
    void StopAllWhere(Pred pred) {
        // Each stop would compact the list under the walk and skip the next sequence: the list is
        // kept whole until every sequence has been looked at. By index, as a stopped sequence's
        // clean-up may start others.
        ++_iterating;
        for (size_t i = 0; i < _running.size(); ++i) {
            SequenceTask* t = _running[i];
            if (t->active && pred(t->host)) StopTask(*t);
        }
        --_iterating;
        Compact();
    }

    // Delayed calls on scaled time; only CancelInvokes (host destroyed) ends them.
    using Callback = InplaceFunction<void(), 64>;
    void Invoke(const Component* host, float seconds, Callback callback);
    void CancelInvokes(const Component& host);
    bool IsInvoking(const Component& host) const;

    // Frame phase 4: sequences waiting for a frame, seconds or a predicate, then due delayed calls.
    void ResumeFrame();
    // After each physics step: sequences waiting for the next fixed step or for fixed seconds.
    void ResumeFixedStep();

    int RunningCount() const;
    const TimeState& time() const { return _time; }

    // Called by waits from inside a running sequence.
    void SetWaitSeconds(SequenceTask& task, float seconds, bool realtime);
    void SetWaitFrame(SequenceTask& task);
    void SetWaitFixedStep(SequenceTask& task);
    void SetWaitFixedSeconds(SequenceTask& task, float seconds);
    void SetWaitUntil(SequenceTask& task, bool (*test)(void*), void* context);

private:
    friend class SequenceHandle;
    SequenceTask& Acquire();
    void Resume(SequenceTask& task);
    void StopTask(SequenceTask& task);
    void Finish(SequenceTask& task);
    void Compact();

    struct DelayedCall {
        const Component* host;
        double dueAt;
        Callback callback;
        bool live;
    };

    const TimeState& _time;
    std::vector<std::unique_ptr<SequenceTask>> _pool;
    std::vector<SequenceTask*> _free;
    std::vector<SequenceTask*> _running;
    std::vector<DelayedCall> _calls;
    std::vector<DelayedCall> _callsAdded;
    int _iterating = 0;
    bool _callsIterating = false;
    bool _needsCompact = false;
};

}  // namespace rb
