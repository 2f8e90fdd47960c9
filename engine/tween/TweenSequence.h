#pragma once
// A timeline of tweens and callbacks played as one tween: Append places at the current end, Join at
// the start of the last placed tween, Insert at a time; intervals make room, callbacks fire when
// the play head passes them. The sequence has its own delay, loops (a restart loop rewinds its
// tweens to their start values), time kind and callbacks, and can be paused, played, completed
// (with or without the callbacks on the way) and killed.
//
//     TweenSequence::Create(*this)
//         .Append(tween::Move(door, open, 0.4f))
//         .Join(tween::Rotate(door, openAngles, 0.4f))
//         .AppendInterval(1.0f)
//         .AppendCallback([this] { OnDoorOpened(); })
//         .Append(tween::Move(door, closed, 0.4f));
//
// Build it in one go: a sequence starts on the next frame's tween phase. Set a tween's delay and
// loops before placing it: its span is measured then. Tweens placed in it stop being live on their
// own (their handles still read their state, but controls do nothing); their delays shift them
// along the timeline, endless loops become one loop, and their time kind is the sequence's. Callbacks fire on the way forward, never while a yo-yo loop plays back.
#include "engine/tween/Tween.h"

namespace rb {

class TweenSequence : public Tween {
public:
    TweenSequence() = default;

    // A sequence of `target`: killed by Tween::KillAll(target), dies silently with it.
    static TweenSequence Create(Object& target);
    // A sequence of no object, in `scene` (or the current scene).
    static TweenSequence Create(Scene& scene);
    static TweenSequence Create();

    TweenSequence& Append(const Tween& tween);
    TweenSequence& Join(const Tween& tween);
    TweenSequence& Insert(float atSeconds, const Tween& tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(TweenCallback callback);
    TweenSequence& InsertCallback(float atSeconds, TweenCallback callback);

    // The Tween settings, returning the sequence so that building can go on. A sequence eases its
    // whole timeline, linearly unless set.
    TweenSequence& SetDelay(float seconds) { return Self(Tween::SetDelay(seconds)); }
    TweenSequence& SetEase(Ease ease, float overshoot = kDefaultOvershoot) { return Self(Tween::SetEase(ease, overshoot)); }
    TweenSequence& SetLoops(int loops, LoopType type = LoopType::Restart) { return Self(Tween::SetLoops(loops, type)); }
    TweenSequence& SetUpdate(bool unscaledTime) { return Self(Tween::SetUpdate(unscaledTime)); }
    TweenSequence& OnStart(TweenCallback c) { return Self(Tween::OnStart(std::move(c))); }
    TweenSequence& OnUpdate(TweenCallback c) { return Self(Tween::OnUpdate(std::move(c))); }
    TweenSequence& OnStepComplete(TweenCallback c) { return Self(Tween::OnStepComplete(std::move(c))); }
    TweenSequence& OnComplete(TweenCallback c) { return Self(Tween::OnComplete(std::move(c))); }
    TweenSequence& OnKill(TweenCallback c) { return Self(Tween::OnKill(std::move(c))); }

private:
    explicit TweenSequence(detail::TweenCore& core) : Tween(core) {}
    TweenSequence& Self(Tween&) { return *this; }
    // The sequence's core when it can still take items, and `tween`'s core when it can be placed.
    detail::TweenCore* Building() const;
    detail::TweenCore* Placeable(const Tween& tween) const;
    static TweenSequence Make(Scene& scene, Object* target);
};

}  // namespace rb
