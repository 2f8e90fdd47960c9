#pragma once
// Tweens: a value of a scene object (a component or a game object) animated from its current value
// to an end value over a duration, through a getter and a setter.
//
//     Tween::To(light, [&light] { return light.intensity(); }, [&light](float v) { light.SetIntensity(v); },
//               0.0f, 0.5f)
//         .SetDelay(1.0f).SetEase(Ease::InQuad).SetLoops(4, LoopType::Yoyo).OnComplete([this] { Done(); });
//
// Defaults: out-quad ease, one loop, scaled time, no delay. A tween reads its start value when it
// starts (after its delay) and advances in frame phase 5; it dies when it completes or is killed,
// and dies silently (no setter call, no callback) once its target is destroyed, so getters and
// setters may capture the target by reference. The transform shortcuts (tween::Move, tween::Rotate,
// tween::ShakePosition, ...) are in TransformTweens.h; sequences in TweenSequence.h.
//
// Tween is a small handle: keep it by value in a field to control the tween later. It reads as
// inactive once the tween has died, and then every call on it does nothing (tweens are pooled, and
// a stale handle never reaches the tween that reuses its slot). A handle must not outlive its scene.
//
// Shortcuts for other modules' types (UI group opacity, image colour and fill, text colour, material
// colour and emission) belong to those modules, written on this generic API in their own headers and
// added to namespace rb::tween, for example:
//
//     namespace rb::tween {
//     inline Tween Fade(CanvasGroup& group, float alpha, float duration) {
//         return Tween::To(group, [&group] { return group.alpha(); },
//                          [&group](float a) { group.SetAlpha(a); }, alpha, duration);
//     }
//     }
//
// The target must be the scene object that owns the value (for a material, the renderer holding it).
#include <cstdint>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenTypes.h"

namespace rb {

class Scene;
class TweenManager;
class TweenSequence;

namespace detail {
class TweenCore;
}

class Tween {
public:
    Tween() = default;

    // --- making tweens ----------------------------------------------------------------------------
    // From the getter's value (read when the tween starts) to `endValue` over `duration` seconds.
    // T is one of float, Vector2, Vector3, Quaternion (slerped the short way) or Color.
    template <TweenValue T>
    static Tween To(Object& target, std::type_identity_t<InplaceFunction<T()>> getter,
                    std::type_identity_t<InplaceFunction<void(T)>> setter, T endValue, float duration);

    // Shakes a vector around its start value and ends exactly on it: max(2, floor(vibrato *
    // duration)) segments, each in a new direction turned up to `randomness` degrees from the
    // opposite of the last, scaled per axis by `strength`, shrinking to nothing when `fadeOut`.
    static Tween Shake(Object& target, InplaceFunction<Vector3()> getter, InplaceFunction<void(Vector3)> setter,
                       float duration, const Vector3& strength, int vibrato = 10, float randomness = 90.0f,
                       bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
    // Punches a vector along `punch` and lets it spring back (overshooting by `elasticity`, 0..1,
    // of each swing) in max(2, floor(vibrato * duration)) shrinking segments, ending exactly on the
    // start value.
    static Tween Punch(Object& target, InplaceFunction<Vector3()> getter, InplaceFunction<void(Vector3)> setter,
                       const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);

    // --- tweens of a target -----------------------------------------------------------------------
    // Kills every live tween and sequence of `target` (completing them first when asked); returns
    // how many. Tweens placed inside sequences belong to their sequence and are left alone.
    static int KillAll(Object& target, bool complete = false);
    static int CompleteAll(Object& target, bool withCallbacks = false);
    static int PauseAll(Object& target);
    static int PlayAll(Object& target);
    static bool IsTweening(Object& target);

    // --- settings (chainable; settings of a tween placed in a sequence are read by the sequence) ---
    Tween& SetDelay(float seconds);
    Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
    // `loops` < 0 loops forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // True: advance on unscaled time (runs while the time scale is 0, as paused menus need).
    Tween& SetUpdate(bool unscaledTime);
    // The end value is an offset from the start value (for rotations, a turn applied after it).
    Tween& SetRelative(bool relative = true);
    // Plays from the given end value back to the current one; jumps to the given value at once.
    Tween& From();

    Tween& OnStart(TweenCallback callback);         // once, when the delay is over
    Tween& OnUpdate(TweenCallback callback);        // every frame it moves
    Tween& OnStepComplete(TweenCallback callback);  // at the end of every loop, the last included
    Tween& OnComplete(TweenCallback callback);      // at the end of the last loop
    Tween& OnKill(TweenCallback callback);          // when it dies: completed or killed

    // --- control ----------------------------------------------------------------------------------
    // Stops it for good; with `complete`, jumps to the end first (firing OnComplete).
    void Kill(bool complete = false);
    // Jumps to the end of the last loop and fires OnComplete; with callbacks, also every callback
    // passed on the way (loop ends, a sequence's callbacks and children). Does nothing on endless loops.
    void Complete(bool withCallbacks = false);
    void Pause();
    void Play();

    bool IsActive() const { return Core() != nullptr; }
    bool IsPlaying() const;
    // In a sequence: driven by it, and not controllable on its own.
    bool IsNested() const;
    float Duration(bool includeLoops = true) const;  // negative for endless loops with loops included
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;
    explicit operator bool() const { return IsActive(); }

    // The handle of a pooled tween (used by the shortcuts; game code never holds a TweenCore).
    explicit Tween(detail::TweenCore& core);

protected:
    detail::TweenCore* Core() const;
    // Controls are for top-level tweens only: a nested tween is the sequence's to drive.
    detail::TweenCore* TopLevel() const;

    detail::TweenCore* _core = nullptr;
    uint32_t _generation = 0;

    friend class TweenSequence;
};

}  // namespace rb
