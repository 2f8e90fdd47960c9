/*
 * Coroutine sequences and delayed calls, driven by a pass per frame and a pass per fixed step.
 * Start takes a pooled task and runs the sequence at once up to its first wait; a SetWait method
 * notes in the task what must come, and the passes compare that with TimeState and resume what is
 * due. An ended or stopped task goes through Finish, which destroys the coroutine, and Compact
 * then returns it to the free list once no walk over _running is under way. TimeState is held by
 * reference, so it must outlive the scheduler and be advanced before each pass.
 */
#include "engine/sequence/SequenceScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/loop/Time.h"

namespace rb {

namespace {
// Frame times are sums of floats; a wait of exactly 0.25 s must not slip a frame on rounding.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

SequenceScheduler::SequenceScheduler(const TimeState& time) : _time(time) {}

// The pool owns the tasks but not their coroutine frames, so the ones still alive are destroyed by
// hand. Inactive tasks may still be listed here; Finish has already destroyed theirs.
SequenceScheduler::~SequenceScheduler() {
    for (SequenceTask* t : _running)
        if (t->active && t->root) t->root.destroy();
}

// Tasks are held by unique_ptr, so pointers to them stay good while the pool grows. A reused task
// keeps its generation, which sets handles from its earlier use apart.
SequenceTask& SequenceScheduler::Acquire() {
    if (_free.empty()) {
        _pool.push_back(std::make_unique<SequenceTask>());
        _pool.back()->scheduler = this;
        return *_pool.back();
    }
    SequenceTask* t = _free.back();
    _free.pop_back();
    return *t;
}

SequenceHandle SequenceScheduler::Start(const Component& host, Sequence sequence) {
    Sequence::Handle root = sequence.Release();
    if (!root) return {};
    SequenceTask& task = Acquire();
    task.host = &host;
    task.root = root;
    task.current = root;
    task.wait = WaitKind::None;
    task.active = true;
    task.resuming = false;
    task.stopRequested = false;
    task.finished = false;
    root.promise().task = &task;
    _running.push_back(&task);
    // Built before Resume because the sequence may end inside it: the handle then holds, say,
    // generation 1 while the task has moved on to 2.
    const SequenceHandle handle(&task, task.generation);
    Resume(task);
    return handle;
}

void SequenceScheduler::Resume(SequenceTask& task) {
    task.resuming = true;
    // Cleared first, as the code about to run sets the next wait. With None left in place neither
    // pass resumes the task.
    task.wait = WaitKind::None;
    try {
        task.current.resume();
    } catch (const std::exception& e) {
        Log().error("a timed sequence failed and was ended: {}", e.what());
        task.finished = true;
    } catch (...) {
        Log().error("a timed sequence failed and was ended");
        task.finished = true;
    }
    task.resuming = false;
    // Only here, with control back from the coroutine, can its frame be destroyed; a stop asked
    // for while it ran is carried out now.
    if (task.finished || task.stopRequested) Finish(task);
}

// Destroying the frame runs the destructors of the sequence's locals, which may call back into the
// scheduler. The task is therefore marked inactive and stripped of its root first, so a nested
// Finish returns at once.
void SequenceScheduler::Finish(SequenceTask& task) {
    if (!task.active) return;
    task.active = false;
    ++task.generation;
    Sequence::Handle root = std::exchange(task.root, {});
    task.current = {};
    task.host = nullptr;
    _needsCompact = true;
    if (root) root.destroy();
    if (_iterating == 0) Compact();
}

void SequenceScheduler::StopTask(SequenceTask& task) {
    if (!task.active) return;
    // A sequence stopping itself, or stopped by something it calls, is still executing: the
    // request is noted and Resume ends it at its next suspension.
    if (task.resuming) {
        task.stopRequested = true;
        return;
    }
    Finish(task);
}

void SequenceScheduler::Stop(SequenceHandle handle) {
    if (handle) StopTask(*handle._task);
}

void SequenceScheduler::StopAll(const Component& host) {
    StopAllWhere([&](const Component* h) { return h == &host; });
}

void SequenceScheduler::Compact() {
    if (!_needsCompact || _iterating > 0) return;
    _needsCompact = false;
    // Tasks that stay keep their order, and so the order in which they are resumed.
    auto keep = std::remove_if(_running.begin(), _running.end(), [this](SequenceTask* t) {
        if (t->active) return false;
        _free.push_back(t);
        return true;
    });
    _running.erase(keep, _running.end());
}

// At time 10.0 in frame 600, a wait of 0.25 gives resumeAt 10.25 and resumeFrame 601. The frame
// bound makes a zero or negative wait last until the next frame.
void SequenceScheduler::SetWaitSeconds(SequenceTask& task, float seconds, bool realtime) {
    task.wait = realtime ? WaitKind::SecondsRealtime : WaitKind::Seconds;
    task.resumeAt = (realtime ? _time.unscaledTime : _time.time) + static_cast<double>(seconds);
    task.resumeFrame = _time.frameCount + 1;
}

void SequenceScheduler::SetWaitFrame(SequenceTask& task) {
    task.wait = WaitKind::Frame;
    task.resumeFrame = _time.frameCount + 1;
}

void SequenceScheduler::SetWaitFixedStep(SequenceTask& task) {
    task.wait = WaitKind::FixedStep;
    task.resumeStep = _time.fixedStepCount + 1;
}

// Ends on the first step at or past the due time: from 2.00 with steps of 0.02, a wait of 0.05 is
// due at 2.05 and resumes at 2.06.
void SequenceScheduler::SetWaitFixedSeconds(SequenceTask& task, float seconds) {
    task.wait = WaitKind::FixedSeconds;
    task.resumeAt = _time.fixedTime + static_cast<double>(seconds);
    task.resumeStep = _time.fixedStepCount + 1;
}

// The context is kept as a bare pointer and must stay valid while the task waits. The first test
// comes in the next frame, not at once.
void SequenceScheduler::SetWaitUntil(SequenceTask& task, bool (*test)(void*), void* context) {
    task.wait = WaitKind::Until;
    task.until = test;
    task.untilContext = context;
    task.resumeFrame = _time.frameCount + 1;
}

void SequenceScheduler::ResumeFrame() {
    ++_iterating;
    // Sequences started during the pass have already run to their first wait and are left for the
    // next one. Indexing is needed because Start may reallocate _running.
    const size_t count = _running.size();
    for (size_t i = 0; i < count; ++i) {
        SequenceTask& t = *_running[i];
        if (!t.active || t.resuming) continue;
        bool due = false;
        switch (t.wait) {
            case WaitKind::Seconds:
                due = _time.frameCount >= t.resumeFrame && _time.time + kTimeEpsilon >= t.resumeAt;
                break;
            case WaitKind::SecondsRealtime:
                due = _time.frameCount >= t.resumeFrame && _time.unscaledTime + kTimeEpsilon >= t.resumeAt;
                break;
            case WaitKind::Frame:
                due = _time.frameCount >= t.resumeFrame;
                break;
            case WaitKind::Until:
                due = _time.frameCount >= t.resumeFrame && t.until(t.untilContext);
                break;
            case WaitKind::FixedStep:
            case WaitKind::FixedSeconds:
            case WaitKind::None:
                break;
        }
        if (due) Resume(t);
    }
    --_iterating;

    // Delayed calls: those added while calling are kept for later passes.
    _callsIterating = true;
    for (size_t i = 0; i < _calls.size(); ++i) {
        DelayedCall& call = _calls[i];
        if (!call.live || _time.time + kTimeEpsilon < call.dueAt) continue;
        // Marked dead before it runs, so IsInvoking no longer counts it and a callback that throws
        // is not called again.
        call.live = false;
        Callback callback = std::move(call.callback);
        try {
            callback();
        } catch (const std::exception& e) {
            Log().error("a delayed call failed: {}", e.what());
        }
    }
    _callsIterating = false;
    _calls.erase(std::remove_if(_calls.begin(), _calls.end(), [](const DelayedCall& c) { return !c.live; }),
                 _calls.end());
    // Calls go straight into _calls when a sequence adds them earlier in this pass, so one with no
    // delay still runs in it; one added by a callback waits for the next pass.
    for (auto& c : _callsAdded) _calls.push_back(std::move(c));
    _callsAdded.clear();

    Compact();
}

void SequenceScheduler::ResumeFixedStep() {
    ++_iterating;
    const size_t count = _running.size();
    for (size_t i = 0; i < count; ++i) {
        SequenceTask& t = *_running[i];
        // The step bound keeps a task that has just begun to wait from resuming within the same
        // fixed step.
        if (!t.active || t.resuming || _time.fixedStepCount < t.resumeStep) continue;
        if (t.wait == WaitKind::FixedStep ||
            (t.wait == WaitKind::FixedSeconds && _time.fixedTime + kTimeEpsilon >= t.resumeAt))
            Resume(t);
    }
    --_iterating;
    Compact();
}

void SequenceScheduler::Invoke(const Component* host, float seconds, Callback callback) {
    DelayedCall call{host, _time.time + static_cast<double>(seconds), std::move(callback), true};
    if (_callsIterating) _callsAdded.push_back(std::move(call));
    else _calls.push_back(std::move(call));
}

// Entries are only marked, never erased, since a callback may cancel while ResumeFrame is walking
// _calls.
void SequenceScheduler::CancelInvokes(const Component& host) {
    for (auto& c : _calls)
        if (c.host == &host) c.live = false;
    for (auto& c : _callsAdded)
        if (c.host == &host) c.live = false;
}

bool SequenceScheduler::IsInvoking(const Component& host) const {
    for (const auto& c : _calls)
        if (c.live && c.host == &host) return true;
    for (const auto& c : _callsAdded)
        if (c.live && c.host == &host) return true;
    return false;
}

int SequenceScheduler::RunningCount() const {
    int n = 0;
    for (const SequenceTask* t : _running) n += t->active ? 1 : 0;
    return n;
}

}  // namespace rb
