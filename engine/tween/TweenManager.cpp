#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenCore.h"

namespace rb {

using detail::TweenCore;

namespace {

bool Targets(const TweenCore& core, const Object& target) {
    return core.hasTarget && core.life.get() == target.Life().get();
}

bool Live(const TweenCore& core) { return core.inUse && !core.killed && !core.parent; }

// Holds back recycling while a loop walks the live list (callbacks may make new tweens).
struct IterationGuard {
    int& depth;
    explicit IterationGuard(int& d) : depth(d) { ++depth; }
    ~IterationGuard() { --depth; }
};

}  // namespace

TweenManager::TweenManager(Scene& scene) : SceneSystem(scene) {}

TweenManager::~TweenManager() = default;

void TweenManager::Reserve(size_t count) {
    _active.reserve(count);
    _dying.reserve(count);
    _free.reserve(count);
    while (_storage.size() < count) {
        _storage.push_back(std::make_unique<TweenCore>());
        _free.push_back(_storage.back().get());
    }
}

size_t TweenManager::activeCount() const {
    return static_cast<size_t>(std::count_if(_active.begin(), _active.end(), [](TweenCore* c) { return Live(*c); }));
}

TweenCore& TweenManager::Acquire(const Object* target) {
    // Tweens killed since the last frame go back to the pool here, so code that makes and kills
    // tweens between frames does not grow the pool.
    if (_free.empty() && _needsCompact && _iterating == 0) Compact();
    TweenCore* core;
    if (_free.empty()) {
        _storage.push_back(std::make_unique<TweenCore>());
        core = _storage.back().get();
    } else {
        core = _free.back();
        _free.pop_back();
    }
    core->manager = this;
    core->inUse = true;
    if (target) {
        core->life = target->Life();
        core->hasTarget = true;
    }
    _active.push_back(core);
    return *core;
}

void TweenManager::OnTweens() {
    const TimeState& time = scene().time();
    Pass(false, time.deltaTime);
    Pass(true, time.unscaledDeltaTime);
    Compact();
}

void TweenManager::Pass(bool unscaled, double dt) {
    if (dt <= 0.0) return;  // time stands still: nothing starts, nothing moves
    ++_iterating;
    // Tweens made by callbacks during the pass join it next frame.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        TweenCore& core = *_active[i];
        if (!Live(core) || core.unscaled != unscaled) continue;
        // A paused tween still dies with its target.
        if (!core.TargetAlive()) {
            core.targetLost = true;
        } else if (core.paused) {
            continue;
        } else {
            core.busy = true;
            core.Advance(dt);
            core.busy = false;
            if (core.completeRequested && !core.Stopped()) core.CompleteNow(core.completeWithCallbacks);
        }
        // An endless tween asked to complete and die from its own callback has no end to reach:
        // it just dies.
        if (core.complete || core.targetLost || core.killRequested) MarkKilled(core);
        if (core.killed) _needsCompact = true;
    }
    --_iterating;
}

void TweenManager::Compact() {
    if (!_needsCompact || _iterating > 0) return;
    ++_iterating;
    _needsCompact = false;
    _dying.clear();
    auto keep = std::remove_if(_active.begin(), _active.end(), [this](TweenCore* c) {
        if (c->parent) return true;  // owned by its sequence from now on
        if (c->killed) {
            _dying.push_back(c);
            return true;
        }
        return false;
    });
    _active.erase(keep, _active.end());
    for (TweenCore* core : _dying) Recycle(*core);
    _dying.clear();
    --_iterating;
}

void TweenManager::Recycle(TweenCore& core) {
    for (auto& item : core.items)
        if (item.tween) Recycle(*item.tween);
    core.Reset();
    _free.push_back(&core);
}

void TweenManager::MarkKilled(TweenCore& core) {
    if (core.killed) return;
    core.killed = true;
    _needsCompact = true;
    // A tween whose target was destroyed dies without a word. Recycling waits until the callback
    // is done, should it make tweens that want this slot.
    if (!core.targetLost && core.onKill) {
        const IterationGuard guard(_iterating);
        core.onKill();
    }
}

void TweenManager::Kill(TweenCore& core, bool complete) {
    if (!Live(core)) return;
    if (complete && core.busy) {
        core.completeRequested = true;  // the pass completes it, then it dies
        core.killRequested = true;
        return;
    }
    if (complete) Complete(core, false);
    MarkKilled(core);
}

void TweenManager::Complete(TweenCore& core, bool withCallbacks) {
    if (!Live(core) || core.Endless()) return;
    if (core.busy) {
        // Asked from one of its own callbacks: finish once the current step has unwound.
        core.completeRequested = true;
        core.completeWithCallbacks = core.completeWithCallbacks || withCallbacks;
        return;
    }
    const IterationGuard guard(_iterating);
    core.busy = true;
    core.CompleteNow(withCallbacks);
    core.busy = false;
    MarkKilled(core);
}

int TweenManager::KillAll(const Object& target, bool complete) {
    const IterationGuard guard(_iterating);
    int n = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        TweenCore& core = *_active[i];
        if (!Live(core) || !Targets(core, target)) continue;
        Kill(core, complete);
        ++n;
    }
    return n;
}

int TweenManager::KillAll(bool complete) {
    const IterationGuard guard(_iterating);
    int n = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        TweenCore& core = *_active[i];
        if (!Live(core)) continue;
        Kill(core, complete);
        ++n;
    }
    return n;
}

int TweenManager::CompleteAll(const Object& target, bool withCallbacks) {
    const IterationGuard guard(_iterating);
    int n = 0;
    for (size_t i = 0; i < _active.size(); ++i) {
        TweenCore& core = *_active[i];
        if (!Live(core) || !Targets(core, target) || core.Endless()) continue;
        Complete(core, withCallbacks);
        ++n;
    }
    return n;
}

int TweenManager::PauseAll(const Object& target) {
    int n = 0;
    for (TweenCore* core : _active)
        if (Live(*core) && Targets(*core, target) && !core->paused) {
            core->paused = true;
            ++n;
        }
    return n;
}

int TweenManager::PlayAll(const Object& target) {
    int n = 0;
    for (TweenCore* core : _active)
        if (Live(*core) && Targets(*core, target) && core->paused) {
            core->paused = false;
            ++n;
        }
    return n;
}

bool TweenManager::IsTweening(const Object& target) const {
    return std::any_of(_active.begin(), _active.end(),
                       [&](TweenCore* c) { return Live(*c) && Targets(*c, target) && !c->paused; });
}

}  // namespace rb
