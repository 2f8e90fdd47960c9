/*
 * Builds a timeline inside a pooled tween core: each call resolves the handles to cores, checks
 * them, and hands the item to the sequence's core, which stores and later plays it. The target's
 * or scene's TweenManager supplies that core. Calls chain on the same handle, and their order
 * matters, since appended items land at the duration reached so far. A refused item leaves the
 * timeline unchanged.
 */
#include "engine/tween/TweenSequence.h"

#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace rb {

using detail::TweenCore;

TweenSequence TweenSequence::Make(Scene& scene, Object* target) {
    TweenCore& core = scene.System<TweenManager>().Acquire(target);
    core.kind = detail::TweenKind::Sequence;
    core.ease = Ease::Linear;
    return TweenSequence(core);
}

TweenSequence TweenSequence::Create(Object& target) { return Make(detail::SceneOf(target), &target); }

TweenSequence TweenSequence::Create(Scene& scene) { return Make(scene, nullptr); }

TweenSequence TweenSequence::Create() {
    Scene* scene = Scene::Current();
    assert(scene && "TweenSequence::Create() needs a scene");
    return Make(*scene, nullptr);
}

// Null for a handle without a core, silently, or for a started sequence, with a warning. Callers
// ask this first, so a refused sequence leaves the child's loops untouched.
TweenCore* TweenSequence::Building() const {
    TweenCore* core = Core();
    if (!core) return nullptr;
    if (core->started) {
        Log().warn("tween sequence: items added after it started are ignored");
        return nullptr;
    }
    return core;
}

TweenCore* TweenSequence::Placeable(const Tween& tween) const {
    TweenCore* child = tween.Core();
    TweenCore* self = Core();
    if (!child || !self) return nullptr;
    if (child == self || child->parent || child->started || child->manager != self->manager) {
        Log().warn("tween sequence: a tween can join one sequence of its scene, once, before it starts");
        return nullptr;
    }
    // Must precede Insert, which needs a finite span to place the child.
    if (child->loops < 0) child->loops = 1;
    return child;
}

TweenSequence& TweenSequence::Append(const Tween& tween) {
    if (TweenCore* self = Building())
        if (TweenCore* child = Placeable(tween)) self->Insert(self->duration, *child);
    return *this;
}

// Intervals leave lastTweenAt alone, so a Join after one still lines up with the last tween, not
// the gap's end.
TweenSequence& TweenSequence::Join(const Tween& tween) {
    if (TweenCore* self = Building())
        if (TweenCore* child = Placeable(tween)) self->Insert(self->lastTweenAt, *child);
    return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, const Tween& tween) {
    if (TweenCore* self = Building())
        if (TweenCore* child = Placeable(tween)) self->Insert(atSeconds, *child);
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    // Negative seconds add nothing: the end never moves back over placed items.
    if (TweenCore* self = Building()) self->duration += seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(TweenCallback callback) {
    if (TweenCore* self = Building()) self->InsertCallback(self->duration, std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, TweenCallback callback) {
    if (TweenCore* self = Building()) self->InsertCallback(atSeconds, std::move(callback));
    return *this;
}

}  // namespace rb
