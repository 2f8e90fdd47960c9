#pragma once
// The scene's tween service: owns the pool of tweens and advances the live ones in frame phase 5,
// scaled-time tweens first, then unscaled ones. Game code creates tweens through Tween, TweenSequence
// and the tween:: shortcuts; this is where a level can fill the pool and tests can look inside.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/tween/TweenTypes.h"

namespace rb {

class Object;

namespace detail {
class TweenCore;
}

class TweenManager final : public SceneSystem {
public:
    explicit TweenManager(Scene& scene);
    ~TweenManager() override;

    void OnTweens() override;

    // Fills the pool up to `count` tweens so that a level's first tweens do not allocate.
    void Reserve(size_t count);

    // Live tweens and sequences (not counting tweens placed inside sequences).
    size_t activeCount() const;
    // Tweens ever made by this scene (live or waiting in the pool): steady state keeps it flat.
    size_t poolSize() const { return _storage.size(); }

    // Every live tween (and sequence) whose target is `target`; returns how many.
    int KillAll(const Object& target, bool complete = false);
    int KillAll(bool complete = false);
    int CompleteAll(const Object& target, bool withCallbacks = false);
    int PauseAll(const Object& target);
    int PlayAll(const Object& target);
    bool IsTweening(const Object& target) const;

    // --- used by Tween and TweenSequence ----------------------------------------------------------
    // A blank tween from the pool, live from the next advance; `target` may be null.
    detail::TweenCore& Acquire(const Object* target);
    void Kill(detail::TweenCore& core, bool complete);
    void Complete(detail::TweenCore& core, bool withCallbacks);

private:
    void Pass(bool unscaled, double dt);
    void Compact();
    void MarkKilled(detail::TweenCore& core);
    void Recycle(detail::TweenCore& core);

    std::vector<std::unique_ptr<detail::TweenCore>> _storage;
    std::vector<detail::TweenCore*> _free;
    std::vector<detail::TweenCore*> _active;  // in creation order: tweens advance in that order
    std::vector<detail::TweenCore*> _dying;
    int _iterating = 0;  // > 0 while the live list is being walked: recycling waits
    bool _needsCompact = false;
};

}  // namespace rb
