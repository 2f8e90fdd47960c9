/*
 * Runs the play head of a pooled tween and turns its position into writes on the target. Advance()
 * uses up the delay and hands the rest to GoTo(), which crosses loop ends one at a time, fires
 * callbacks and has RenderFraction() show each point reached. For a sequence, rendering means
 * moving the children, which run through the same GoTo() or, backwards, through GoBackAsChild().
 * Setters and callbacks are outside code that may kill the tween or destroy its target, so
 * Stopped() is checked again after such calls before more state is touched.
 */
#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "engine/math/MathUtil.h"

namespace rb::detail {

namespace {

// Frame times are floats summed in doubles: a boundary counts as reached up to this much noise, so
// a 0.3 s tween at 60 frames a second ends on frame 18, not 19.
constexpr double kTimeEpsilon = 1e-6;

// The factor may lie outside 0..1 with eases that overshoot, and the result then goes past a or b.
template <class T>
T Interpolate(const T& a, const T& b, float e) {
    return a + (b - a) * e;
}
template <>
Quaternion Interpolate(const Quaternion& a, const Quaternion& b, float e) {
    // glm's slerp takes the short way and extrapolates, which Back and Elastic eases need.
    return glm::normalize(glm::slerp(a, b, e));
}

template <class T>
T Add(const T& a, const T& b) {
    return a + b;
}
// The order matters: the start rotation comes first and the offset second, the same order From()
// uses. Normalizing removes rounding error from the product.
template <>
Quaternion Add(const Quaternion& a, const Quaternion& b) {
    return glm::normalize(a * b);
}

}  // namespace

// Infinity lets GoTo() clamp an endless tween's position without limiting it. A zero duration
// counts as one loop, so its total is 0 even when loops is -1.
double TweenCore::TotalDuration() const {
    if (Endless()) return std::numeric_limits<double>::infinity();
    return static_cast<double>(duration) * EffectiveLoops();
}

// Once the tween is killed or its target is lost, the callbacks left in a run such as onUpdate,
// onStepComplete, onComplete are dropped.
void TweenCore::Fire(const TweenCallback& callback) {
    if (!callback || Stopped()) return;
    callback();
}

void TweenCore::Advance(double dt) {
    if (!started && delayElapsed + kTimeEpsilon < delay) {
        delayElapsed += dt;
        if (delayElapsed + kTimeEpsilon < delay) return;
        // Time left over from the frame that ends the delay goes to the play head: with a delay of
        // 0.1, 0.09 elapsed and a step of 0.016, the tween starts 0.006 in. The max covers a delay
        // that ended slightly early within the epsilon.
        dt = std::max(0.0, delayElapsed - delay);
    }
    GoTo(position + dt, true);
}

void TweenCore::GoTo(double pos, bool callbacks) {
    if (Stopped()) return;
    const double total = TotalDuration();
    pos = std::clamp(pos, 0.0, total);
    // A step back smaller than the epsilon counts as noise and takes the forward path, where
    // position is kept from shrinking.
    if (started && pos + kTimeEpsilon < position) {
        GoBack(pos);
        return;
    }
    if (!started) {
        // Must come before Startup(), whose getter may refer to the target.
        if (!TargetAlive()) {
            targetLost = true;
            return;
        }
        // Set before onStart runs, so a From() called in that callback sees a started tween and
        // leaves its ends alone.
        started = true;
        Startup();
        if (callbacks) Fire(onStart);
        if (Stopped()) return;
    }
    if (duration <= 0.0f) {
        // Instant: straight to the end value, once.
        if (complete) return;
        RenderFraction(0, 1.0, callbacks);
        if (Stopped()) return;
        completedLoops = 1;
        complete = true;
        if (callbacks) {
            Fire(onUpdate);
            Fire(onStepComplete);
            Fire(onComplete);
        }
        return;
    }
    // One long step may cross several loops. With loops of 0.5 and a move from 0.4 to 1.2, loops 0
    // and 1 end at 0.5 and 1.0, then loop 2 is rendered at 0.2 / 0.5 = 0.4. Boundaries are
    // multiplied out from the loop count rather than summed, so error does not build up.
    while (!complete) {
        const double boundary = static_cast<double>(completedLoops + 1) * duration;
        if (pos + kTimeEpsilon < boundary) break;
        // The exact end of the loop is written before its callbacks, so they see the final value
        // even if the frame overshot it.
        RenderFraction(completedLoops, 1.0, callbacks);
        if (Stopped()) return;
        ++completedLoops;
        position = boundary;
        if (loops >= 0 && completedLoops >= loops) {
            complete = true;
            if (callbacks) {
                Fire(onUpdate);
                Fire(onStepComplete);
                Fire(onComplete);
            }
            return;
        }
        if (callbacks) Fire(onStepComplete);
        if (Stopped()) return;
        if (loopType == LoopType::Restart) Rewind();
        if (Stopped()) return;
    }
    const double into = std::clamp((pos - completedLoops * static_cast<double>(duration)) / duration, 0.0, 1.0);
    RenderFraction(completedLoops, into, callbacks);
    if (Stopped()) return;
    // A boundary accepted slightly early has already put position a little past pos, so the larger
    // of the two is kept.
    position = std::max(pos, position);
    if (callbacks) Fire(onUpdate);
}

// Works out loop and fraction afresh from pos: with three loops of 0.5, going back to 1.2 gives
// loop 2 at 0.4. Clearing complete lets a finished tween play forward again from there. An endless
// tween has no last loop to clamp to.
void TweenCore::GoBack(double pos) {
    complete = false;
    if (duration > 0.0f) {
        int loop = static_cast<int>(std::floor(pos / duration));
        const int last = EffectiveLoops() > 0 ? EffectiveLoops() - 1 : loop;
        loop = std::clamp(loop, 0, std::max(0, last));
        completedLoops = loop;
        const double into = std::clamp((pos - loop * static_cast<double>(duration)) / duration, 0.0, 1.0);
        RenderFraction(loop, into, false);
    } else {
        completedLoops = 0;
        RenderFraction(0, 0.0, false);
    }
    position = pos;
}

// raw is the parent's time on this child's clock and may be negative. For a child of 0.5 s placed
// at 1.0 without delay, a parent back at 1.2 gives 0.2; at 0.8 it gives -0.2, clamped to 0, which
// shows the start value. A child whose play head has not passed that point is left alone.
void TweenCore::GoBackAsChild(double raw) {
    if (!started || targetLost) return;
    if (duration <= 0.0f) {
        // An instant child undoes itself once the parent's play head is back before it.
        if (complete && raw < -kTimeEpsilon) GoBack(0.0);
        return;
    }
    const double total = TotalDuration();
    const double pos = std::clamp(raw, 0.0, total);
    if (pos + kTimeEpsilon < position || (complete && pos + kTimeEpsilon < total)) GoBack(pos);
}

void TweenCore::CompleteNow(bool withCallbacks) {
    if (Endless() || Stopped()) return;
    const bool wasComplete = complete;
    GoTo(TotalDuration(), withCallbacks);
    // GoTo() was silent here, so onComplete is fired by hand. With callbacks it has already fired
    // inside GoTo(), and wasComplete stops a finished tween from firing it again.
    if (!withCallbacks && !wasComplete && complete) Fire(onComplete);
}

void TweenCore::Startup() {
    std::visit(
        [&](auto& ch) {
            using C = std::decay_t<decltype(ch)>;
            if constexpr (!std::is_same_v<C, std::monostate>) {
                using T = decltype(ch.start);
                // Way-points are offsets from the start value, so that value is all this kind
                // needs.
                if (kind == TweenKind::Offsets) {
                    if (ch.get) ch.start = ch.get();
                    return;
                }
                if (fromApplied) return;
                if (ch.get) ch.start = ch.get();
                if (ch.resolveEnd) ch.end = ch.resolveEnd();
                if (relative) {
                    ch.end = Add(ch.start, ch.end);
                } else if constexpr (std::is_same_v<T, Vector3>) {
                    // The end is rewritten as the start plus the short turn on each axis, so it
                    // may leave the usual range of angles. Plain interpolation then takes the
                    // short way.
                    if (shortestEuler)
                        for (int i = 0; i < 3; ++i) ch.end[i] = ch.start[i] + math::DeltaAngle(ch.start[i], ch.end[i]);
                }
            }
        },
        channel);
}

template <class T>
void TweenCore::Apply(TweenChannel<T>& ch, const T& value) {
    // Checked before every write: a callback earlier in this very frame may have destroyed the target.
    if (!TargetAlive()) {
        // This makes Stopped() true, so the callers up the chain leave without firing anything
        // more.
        targetLost = true;
        return;
    }
    if (ch.set) ch.set(value);
}

void TweenCore::RenderFraction(int loop, double fraction, bool callbacks) {
    double f = fraction;
    // Mirrored before the ease is applied, so a backward loop retraces the same curve: fraction
    // 0.25 of loop 1 shows what 0.75 of loop 0 did.
    if (loopType == LoopType::Yoyo && loop % 2 == 1) f = 1.0 - f;
    switch (kind) {
        case TweenKind::Value: RenderValue(static_cast<float>(f)); break;
        case TweenKind::Offsets: RenderOffsets(static_cast<float>(f)); break;
        case TweenKind::Sequence: {
            // Linear skips the ease function and its float argument, keeping the children's clock
            // in double precision.
            const double eased = ease == Ease::Linear ? f : EaseValue(ease, static_cast<float>(f), overshoot);
            // Eases that overshoot are cut off here, as the children's timeline has nothing before
            // 0 or after duration.
            const double target = std::clamp(eased, 0.0, 1.0) * duration;
            MoveChildren(localTime, target, callbacks);
            if (!Stopped()) localTime = target;
            break;
        }
    }
}

void TweenCore::RenderValue(float f) {
    std::visit(
        [&](auto& ch) {
            using C = std::decay_t<decltype(ch)>;
            if constexpr (!std::is_same_v<C, std::monostate>) {
                using T = decltype(ch.start);
                // Both ends bypass the ease and the interpolation, so the target receives exactly
                // the stored value.
                if (f >= 1.0f) Apply<T>(ch, ch.end);
                else if (f <= 0.0f) Apply<T>(ch, ch.start);
                else Apply<T>(ch, Interpolate(ch.start, ch.end, EaseValue(ease, f, overshoot)));
            }
        },
        channel);
}

void TweenCore::RenderOffsets(float f) {
    if (offsets.empty()) return;
    const size_t n = offsets.size();
    size_t segment;
    float s;
    if (f >= 1.0f) {
        segment = n - 1;
        s = 1.0f;
    } else {
        // With five segments, f = 0.5 scales to 2.5: segment 2, half-way, between offsets[1] and
        // offsets[2]. The min below keeps the index valid should rounding bring scaled up to n.
        const float scaled = std::max(f, 0.0f) * static_cast<float>(n);
        segment = std::min(n - 1, static_cast<size_t>(scaled));
        s = scaled - static_cast<float>(segment);
    }
    const Vector3 from = segment == 0 ? Vector3(0.0f) : offsets[segment - 1];
    const Vector3& to = offsets[segment];
    // Each swing is eased on its own: the snap of a shake is in every segment, not spread over all.
    const Vector3 offset = s >= 1.0f ? to : from + (to - from) * EaseValue(ease, s, overshoot);
    // At rest the start value is written untouched, since even a zero turn followed by normalize
    // could change its last bits.
    const bool atRest = offset == Vector3(0.0f);
    std::visit(
        [&](auto& ch) {
            using C = std::decay_t<decltype(ch)>;
            if constexpr (std::is_same_v<C, TweenChannel<Vector3>>) {
                Apply<Vector3>(ch, atRest ? ch.start : ch.start + offset);
            } else if constexpr (std::is_same_v<C, TweenChannel<Quaternion>>) {
                Apply<Quaternion>(ch, atRest ? ch.start : glm::normalize(ch.start * math::Euler(offset)));
            }
        },
        channel);
}

void TweenCore::MoveChildren(double from, double to, bool callbacks) {
    if (to >= from) {
        // Forward in placing order, so a tween that follows another on the same value starts from
        // where the earlier one ended, even when one frame jumps over both.
        for (size_t i = 0; i < items.size(); ++i) {
            // Checked for every item, since a callback or setter of the previous one may have
            // stopped this sequence.
            if (Stopped()) return;
            SequenceItem& item = items[i];
            if (item.tween) {
                TweenCore& child = *item.tween;
                if (child.complete || child.targetLost) continue;
                // The child's delay is taken off here because children are moved by GoTo() and not
                // Advance(). At sequence time 1.5, a child placed at 1.0 with a delay of 0.2
                // stands at 0.3.
                const double local = to - item.at - child.delay;
                if (local + kTimeEpsilon < 0.0) continue;
                child.GoTo(std::max(local, 0.0), callbacks);
            } else if (!item.fired && item.at <= to + kTimeEpsilon) {
                // Marked even when callbacks are off, so a silent jump uses up the callback
                // instead of leaving it for the next step.
                item.fired = true;
                if (callbacks) Fire(item.callback);
            }
        }
    } else {
        // In reverse order, so when several children drive one value the earliest writes last and
        // its start value is what remains.
        for (size_t i = items.size(); i-- > 0;) {
            SequenceItem& item = items[i];
            if (item.tween) {
                item.tween->GoBackAsChild(to - item.at - item.tween->delay);
            } else if (item.at + kTimeEpsilon >= to) {
                item.fired = false;  // passed again on the next forward run
            }
        }
    }
}

// Only sequences keep state between renders that must be undone; the other kinds compute their
// value from the fraction alone. Clearing the fired flags lets every callback run again in the
// next loop.
void TweenCore::Rewind() {
    if (kind != TweenKind::Sequence) return;
    MoveChildren(localTime, 0.0, false);
    localTime = 0.0;
    for (SequenceItem& item : items) item.fired = false;
}

void TweenCore::Insert(double at, TweenCore& child) {
    // From here on Tween::TopLevel() returns null for the child, so its handles can no longer
    // kill, complete, pause or play it.
    child.parent = this;
    at = std::max(0.0, at);
    // upper_bound lands after items with an equal time: adding at 1 to items at 0, 1, 1 puts the
    // new one last.
    auto it = std::upper_bound(items.begin(), items.end(), at,
                               [](double t, const SequenceItem& item) { return t < item.at; });
    SequenceItem item;
    item.at = at;
    item.tween = &child;
    items.insert(it, std::move(item));
    lastTweenAt = at;
    // A child of 0.5 s with a delay of 0.2 placed at 1.0 stretches the sequence to 1.7. The span
    // is read once, at this point, and must be finite: an endless child would make the duration
    // infinite.
    duration = static_cast<float>(std::max<double>(duration, at + child.Span()));
}

void TweenCore::InsertCallback(double at, TweenCallback callback) {
    at = std::max(0.0, at);
    auto it = std::upper_bound(items.begin(), items.end(), at,
                               [](double t, const SequenceItem& item) { return t < item.at; });
    SequenceItem item;
    item.at = at;
    item.callback = std::move(callback);
    items.insert(it, std::move(item));
    // Stretched so that the play head reaches a callback placed after the last tween. lastTweenAt
    // is left alone, so Join still lines up with a tween.
    duration = static_cast<float>(std::max<double>(duration, at));
}

// Raising the generation cuts off every handle to the old tween. The manager pointer is kept,
// while clearing callbacks and channel drops whatever they captured. A field added to the class
// must be reset here too, or its value carries over to the next tween in this slot.
void TweenCore::Reset() {
    ++generation;
    inUse = false;
    parent = nullptr;
    life.reset();
    hasTarget = false;
    kind = TweenKind::Value;
    delay = 0.0f;
    duration = 0.0f;
    loops = 1;
    loopType = LoopType::Restart;
    ease = Ease::OutQuad;
    overshoot = kDefaultOvershoot;
    unscaled = paused = relative = shortestEuler = fromApplied = false;
    onStart.Clear();
    onUpdate.Clear();
    onStepComplete.Clear();
    onComplete.Clear();
    onKill.Clear();
    delayElapsed = 0.0;
    position = 0.0;
    completedLoops = 0;
    started = complete = killed = targetLost = busy = completeRequested = completeWithCallbacks = killRequested = false;
    channel.emplace<std::monostate>();
    offsets.clear();
    items.clear();
    lastTweenAt = 0.0;
    localTime = 0.0;
}

}  // namespace rb::detail
