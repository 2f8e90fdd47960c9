#pragma once
// Engine-internal: the pooled state behind a Tween handle (a value tween, a shake or punch, or a
// sequence) and its play head. Game code reaches it only through Tween and TweenSequence.
#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace rb {

class TweenManager;
class Scene;

namespace detail {

// How a value reaches its target: read once when the tween starts, written every frame.
template <class T>
struct TweenChannel {
    InplaceFunction<T()> get;
    InplaceFunction<void(T)> set;
    InplaceFunction<T()> resolveEnd;  // an end known only at start (look-at); empty for a fixed end
    T start{};
    T end{};
};

using TweenChannels = std::variant<std::monostate, TweenChannel<float>, TweenChannel<Vector2>, TweenChannel<Vector3>,
                                   TweenChannel<Quaternion>, TweenChannel<Color>>;

enum class TweenKind : uint8_t {
    Value,     // start -> end through the ease
    Offsets,   // shake / punch: through way-point offsets around the start value
    Sequence,  // children and callbacks on a timeline
};

class TweenCore;

struct SequenceItem {
    double at = 0.0;               // seconds into the sequence's loop
    TweenCore* tween = nullptr;    // a child, or null for a callback
    TweenCallback callback;
    bool fired = false;            // the callback has run in this pass over the timeline
};

class TweenCore {
public:
    // --- identity and pooling ---------------------------------------------------------------------
    TweenManager* manager = nullptr;
    uint32_t generation = 1;
    bool inUse = false;
    TweenCore* parent = nullptr;  // the sequence this tween has been placed in

    // --- target: its life record tells when the tween must die silently ----------------------------
    std::shared_ptr<ObjectLife> life;
    bool hasTarget = false;

    // --- settings ---------------------------------------------------------------------------------
    TweenKind kind = TweenKind::Value;
    float delay = 0.0f;
    float duration = 0.0f;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    float overshoot = kDefaultOvershoot;
    bool unscaled = false;
    bool paused = false;
    bool relative = false;
    bool shortestEuler = false;  // a Vector3 of Euler angles: each axis turns the short way
    bool fromApplied = false;

    // --- callbacks --------------------------------------------------------------------------------
    TweenCallback onStart, onUpdate, onStepComplete, onComplete, onKill;

    // --- play state -------------------------------------------------------------------------------
    double delayElapsed = 0.0;
    double position = 0.0;  // seconds played, delay excluded, loops included
    int completedLoops = 0;
    bool started = false;
    bool complete = false;
    bool killed = false;
    bool targetLost = false;
    bool busy = false;              // inside its own advance: controls that would recurse are deferred
    bool completeRequested = false;
    bool killRequested = false;  // killed from one of its own callbacks: dies once the step unwinds
    bool completeWithCallbacks = false;

    // --- values -----------------------------------------------------------------------------------
    TweenChannels channel;
    std::vector<Vector3> offsets;  // Offsets kind: one per segment, the last exactly zero

    // --- sequence ---------------------------------------------------------------------------------
    std::vector<SequenceItem> items;  // ordered by `at`, insertion order among equals
    double lastTweenAt = 0.0;  // where Join places its tween
    double localTime = 0.0;    // the children's clock within the current loop

    // The game's frame time in: delay first, then the play head.
    void Advance(double dt);
    // Moves the play head to `pos` (clamped to the tween's length). Forward moves fire callbacks when
    // asked; backward moves (a sequence rewinding or playing a yo-yo loop back) never do.
    void GoTo(double pos, bool callbacks);
    // Jumps to the end of the last loop; `onComplete` always fires, the rest only with callbacks.
    void CompleteNow(bool withCallbacks);

    bool TargetAlive() const { return !hasTarget || (life && life->object); }
    bool Stopped() const { return killed || targetLost; }
    bool Endless() const { return loops < 0 && duration > 0.0f; }
    int EffectiveLoops() const { return duration > 0.0f ? loops : 1; }
    double TotalDuration() const;
    // Delay plus every loop: what the tween spans when placed in a sequence.
    double Span() const { return delay + TotalDuration(); }

    void Fire(const TweenCallback& callback);
    // Back to the pool's blank state (keeps vector capacity so reuse does not allocate).
    void Reset();

    // Sequence building.
    void Insert(double at, TweenCore& child);
    void InsertCallback(double at, TweenCallback callback);

private:
    void Startup();
    void GoBack(double pos);
    void GoBackAsChild(double raw);
    void RenderFraction(int loop, double fraction, bool callbacks);
    void RenderValue(float fraction);
    void RenderOffsets(float fraction);
    void MoveChildren(double from, double to, bool callbacks);
    void Rewind();
    template <class T>
    void Apply(TweenChannel<T>& ch, const T& value);
};

// The scene a target lives in (a component's or game object's; else the current scene).
Scene& SceneOf(Object& target);
// A pooled tween of `target`, in the target's scene, writing through `channel`.
template <TweenValue T>
TweenCore& CreateValueTween(Object& target, TweenChannel<T> channel, float duration);
// A shake or punch (the caller fills its `offsets`); the channel is a Vector3 or a Quaternion one.
TweenCore& CreateOffsetsTween(Object& target, TweenChannels channel, float duration);

}  // namespace detail
}  // namespace rb
