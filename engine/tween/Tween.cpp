/*
 * Builds tweens and implements the Tween handle through which callers set up, steer and query
 * them. Each factory moves its getter and setter into a channel, takes a TweenCore from the
 * TweenManager of the target's scene, and returns a handle holding the core's address and
 * generation. Settings and queries go through Core(), which gives null for a dead or reused core,
 * so a stale handle quietly does nothing. Kill, Complete, Pause and Play go through TopLevel(),
 * which also refuses tweens placed in a sequence. The calls for a whole target skip handles and
 * ask the manager directly.
 */
#include "engine/tween/Tween.h"

#include <cassert>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/ShakeOffsets.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace rb {

using detail::TweenCore;

namespace detail {

// Components and game objects know their own scene, so only another kind of Object falls back on
// the current one. For such a target a current scene must exist when the call is made.
Scene& SceneOf(Object& target) {
    if (auto* component = dynamic_cast<Component*>(&target)) return component->scene();
    if (auto* gameObject = dynamic_cast<GameObject*>(&target)) return gameObject->scene();
    Scene* current = Scene::Current();
    assert(current && "a tween target outside any scene");
    return *current;
}

template <TweenValue T>
TweenCore& CreateValueTween(Object& target, TweenChannel<T> channel, float duration) {
    TweenCore& core = SceneOf(target).System<TweenManager>().Acquire(&target);
    core.kind = TweenKind::Value;
    // Zero, negative and NaN durations all become 0, which TweenCore::GoTo treats as an instant
    // tween. That keeps its divisions by duration away from zero.
    core.duration = duration > 0.0f ? duration : 0.0f;
    core.channel.emplace<TweenChannel<T>>(std::move(channel));
    return core;
}

// The template body is visible only in this file, so other files can link against just the types
// instantiated here. Another value type needs a line here, one in the Tween::To list below and an
// alternative in TweenChannels.
template TweenCore& CreateValueTween<float>(Object&, TweenChannel<float>, float);
template TweenCore& CreateValueTween<Vector2>(Object&, TweenChannel<Vector2>, float);
template TweenCore& CreateValueTween<Vector3>(Object&, TweenChannel<Vector3>, float);
template TweenCore& CreateValueTween<Quaternion>(Object&, TweenChannel<Quaternion>, float);
template TweenCore& CreateValueTween<Color>(Object&, TweenChannel<Color>, float);

TweenCore& CreateOffsetsTween(Object& target, TweenChannels channel, float duration) {
    TweenCore& core = SceneOf(target).System<TweenManager>().Acquire(&target);
    core.kind = TweenKind::Offsets;
    core.duration = duration > 0.0f ? duration : 0.0f;
    core.channel = std::move(channel);
    return core;
}

}  // namespace detail

// --- making tweens ----------------------------------------------------------------------------------

template <TweenValue T>
Tween Tween::To(Object& target, std::type_identity_t<InplaceFunction<T()>> getter,
                std::type_identity_t<InplaceFunction<void(T)>> setter, T endValue, float duration) {
    // channel.start stays at its default: Startup() reads it when the tween starts, or From() sets
    // it earlier.
    detail::TweenChannel<T> channel;
    channel.get = std::move(getter);
    channel.set = std::move(setter);
    channel.end = endValue;
    return Tween(detail::CreateValueTween<T>(target, std::move(channel), duration));
}

template Tween Tween::To<float>(Object&, InplaceFunction<float()>, InplaceFunction<void(float)>, float, float);
template Tween Tween::To<Vector2>(Object&, InplaceFunction<Vector2()>, InplaceFunction<void(Vector2)>, Vector2, float);
template Tween Tween::To<Vector3>(Object&, InplaceFunction<Vector3()>, InplaceFunction<void(Vector3)>, Vector3, float);
template Tween Tween::To<Quaternion>(Object&, InplaceFunction<Quaternion()>, InplaceFunction<void(Quaternion)>,
                                     Quaternion, float);
template Tween Tween::To<Color>(Object&, InplaceFunction<Color()>, InplaceFunction<void(Color)>, Color, float);

Tween Tween::Shake(Object& target, InplaceFunction<Vector3()> getter, InplaceFunction<void(Vector3)> setter,
                   float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut,
                   ShakeRandomness mode) {
    detail::TweenChannel<Vector3> channel;
    channel.get = std::move(getter);
    channel.set = std::move(setter);
    TweenCore& core = detail::CreateOffsetsTween(target, std::move(channel), duration);
    // The way-points go straight into the pooled core. They must be there before the first step,
    // since RenderOffsets writes nothing while the list is empty.
    tween::BuildShakeOffsets(core.offsets, duration, strength, vibrato, randomness, fadeOut, mode);
    return Tween(core);
}

Tween Tween::Punch(Object& target, InplaceFunction<Vector3()> getter, InplaceFunction<void(Vector3)> setter,
                   const Vector3& punch, float duration, int vibrato, float elasticity) {
    detail::TweenChannel<Vector3> channel;
    channel.get = std::move(getter);
    channel.set = std::move(setter);
    TweenCore& core = detail::CreateOffsetsTween(target, std::move(channel), duration);
    tween::BuildPunchOffsets(core.offsets, duration, punch, vibrato, elasticity);
    return Tween(core);
}

// --- tweens of a target ----------------------------------------------------------------------------

int Tween::KillAll(Object& target, bool complete) {
    // FindSystem can come back null, and a scene without a tween manager has no tweens to act on,
    // so the answer is 0. The other calls for a target below do the same.
    auto* manager = detail::SceneOf(target).FindSystem<TweenManager>();
    return manager ? manager->KillAll(target, complete) : 0;
}

int Tween::CompleteAll(Object& target, bool withCallbacks) {
    auto* manager = detail::SceneOf(target).FindSystem<TweenManager>();
    return manager ? manager->CompleteAll(target, withCallbacks) : 0;
}

int Tween::PauseAll(Object& target) {
    auto* manager = detail::SceneOf(target).FindSystem<TweenManager>();
    return manager ? manager->PauseAll(target) : 0;
}

int Tween::PlayAll(Object& target) {
    auto* manager = detail::SceneOf(target).FindSystem<TweenManager>();
    return manager ? manager->PlayAll(target) : 0;
}

bool Tween::IsTweening(Object& target) {
    auto* manager = detail::SceneOf(target).FindSystem<TweenManager>();
    return manager && manager->IsTweening(target);
}

// --- the handle ------------------------------------------------------------------------------------

Tween::Tween(TweenCore& core) : _core(&core), _generation(core.generation) {}

// Reset() raises the core's generation, so handles made before it stop matching even if the slot
// is in use again. The killed check covers the time between a kill and that reset. A complete core
// that is not yet killed still resolves.
TweenCore* Tween::Core() const {
    if (!_core || _core->generation != _generation || !_core->inUse || _core->killed) return nullptr;
    return _core;
}

TweenCore* Tween::TopLevel() const {
    TweenCore* core = Core();
    return core && !core->parent ? core : nullptr;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto* c = Core()) c->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (auto* c = Core()) {
        c->ease = ease;
        c->overshoot = overshoot;
    }
    return *this;
}

// A count of 0 becomes 1 and any negative count is stored as -1, so -5 gives -1 for a free tween
// but 1 for a placed one. Positive counts are kept.
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* c = Core()) {
        // Endless loops inside a sequence would never let it end: a placed tween keeps one loop.
        c->loops = loops == 0 ? 1 : (loops < 0 && c->parent ? 1 : (loops < 0 ? -1 : loops));
        c->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    if (auto* c = Core()) c->unscaled = unscaledTime;
    return *this;
}

// The flag is read once, by From() or at startup. It must therefore be set before From(), which
// works out both ends at once, and it has no effect on a tween already started.
Tween& Tween::SetRelative(bool relative) {
    if (auto* c = Core()) c->relative = relative;
    return *this;
}

// Swaps the ends. With a current value of 2 and an end of 5, the tween runs from 5 to 2; when
// relative, it runs from 2 + 5 = 7 to 2. A second call would swap them back, and a started tween
// has already read its ends, so both are refused.
Tween& Tween::From() {
    TweenCore* c = Core();
    if (!c || c->kind != detail::TweenKind::Value || c->started || c->fromApplied || !c->TargetAlive()) return *this;
    std::visit(
        [&](auto& ch) {
            using C = std::decay_t<decltype(ch)>;
            if constexpr (!std::is_same_v<C, std::monostate>) {
                using T = decltype(ch.start);
                const T current = ch.get ? ch.get() : ch.end;
                // An end known only at start must be resolved now, because the start value below
                // is derived from it.
                if (ch.resolveEnd) ch.end = ch.resolveEnd();
                if (!c->relative) ch.start = ch.end;
                else if constexpr (std::is_same_v<T, Quaternion>) ch.start = glm::normalize(current * ch.end);
                else ch.start = current + ch.end;
                ch.end = current;
                // Written at once rather than at the first step, so the target shows the given
                // value during any delay too.
                if (ch.set) ch.set(ch.start);
            }
        },
        c->channel);
    // Makes Startup() keep these ends instead of reading the getter, which would now return the
    // value just written.
    c->fromApplied = true;
    return *this;
}

// Each event holds one callback: setting it again replaces the earlier one. This goes for the
// setters below as well.
Tween& Tween::OnStart(TweenCallback callback) {
    if (auto* c = Core()) c->onStart = std::move(callback);
    return *this;
}
Tween& Tween::OnUpdate(TweenCallback callback) {
    if (auto* c = Core()) c->onUpdate = std::move(callback);
    return *this;
}
Tween& Tween::OnStepComplete(TweenCallback callback) {
    if (auto* c = Core()) c->onStepComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnComplete(TweenCallback callback) {
    if (auto* c = Core()) c->onComplete = std::move(callback);
    return *this;
}
Tween& Tween::OnKill(TweenCallback callback) {
    if (auto* c = Core()) c->onKill = std::move(callback);
    return *this;
}

void Tween::Kill(bool complete) {
    if (auto* c = TopLevel()) c->manager->Kill(*c, complete);
}

void Tween::Complete(bool withCallbacks) {
    if (auto* c = TopLevel()) c->manager->Complete(*c, withCallbacks);
}

// Only the flag changes. The play head and the elapsed delay stay where they are, so Play()
// carries on from the same point.
void Tween::Pause() {
    if (auto* c = TopLevel()) c->paused = true;
}

void Tween::Play() {
    if (auto* c = TopLevel()) c->paused = false;
}

// Also true while the delay is still running. For a nested tween this looks at its own flags, not
// at whether the parent sequence is paused.
bool Tween::IsPlaying() const {
    const TweenCore* c = Core();
    return c && !c->paused && !c->complete;
}

bool Tween::IsNested() const {
    const TweenCore* c = Core();
    return c && c->parent;
}

// The delay is never counted. Four loops of 0.5 s give 2.0 with loops and 0.5 without. An endless
// tween's total is infinite, hence the -1 in its place.
float Tween::Duration(bool includeLoops) const {
    const TweenCore* c = Core();
    if (!c) return 0.0f;
    if (!includeLoops) return c->duration;
    return c->Endless() ? -1.0f : static_cast<float>(c->TotalDuration());
}

// Without loops, the time of the finished loops is taken off: 1.2 s into loops of 0.5 s, two are
// done and 0.2 is left. Time counts upwards in the backward loops of a yo-yo too.
float Tween::Elapsed(bool includeLoops) const {
    const TweenCore* c = Core();
    if (!c) return 0.0f;
    if (includeLoops || c->duration <= 0.0f) return static_cast<float>(c->position);
    return static_cast<float>(c->position - c->completedLoops * static_cast<double>(c->duration));
}

int Tween::CompletedLoops() const {
    const TweenCore* c = Core();
    return c ? c->completedLoops : 0;
}

}  // namespace rb
