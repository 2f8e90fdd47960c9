/*
 * Builds each transform tween from a getter and a setter bound to a Transform pointer, then wraps
 * the resulting TweenCore in a Tween. Moves, turns and scales go through Make with an end value.
 * Shakes and punches go through Offsets instead and have their way-points filled in right after
 * creation. The callbacks outlive the call that made them and hold a raw pointer, so they must not
 * run once the Transform is gone. Each getter and its setter have to speak of the same space and
 * quantity.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/tween/ShakeOffsets.h"
#include "engine/tween/TweenCore.h"

namespace rb::tween {

using detail::TweenChannel;
using detail::TweenCore;

namespace {

// Callers name T, while the two callable types are deduced. It returns the core rather than a
// Tween so that Euler and LookAt can adjust it before handing it out.
template <class T, class Get, class Set>
TweenCore& Make(Transform& t, Get get, Set set, const T& end, float duration) {
    TweenChannel<T> channel;
    channel.get = std::move(get);
    channel.set = std::move(set);
    channel.end = end;
    return detail::CreateValueTween<T>(t, std::move(channel), duration);
}

// One axis of a vector the transform has (position, local position, scale).
template <Vector3 (Transform::*Read)() const, void (Transform::*Write)(const Vector3&)>
Tween Axis(Transform& t, int axis, float value, float duration) {
    // The accessors are template arguments, so the callbacks need to capture only this pointer and
    // the axis index, which must be 0, 1 or 2.
    Transform* p = &t;
    return Tween(Make<float>(
        t, [p, axis] { return ((*p).*Read)()[axis]; },
        [p, axis](float v) {
            // The vector is read afresh on each write and only one component replaced. That lets
            // MoveX and MoveY run on one transform together; a copy kept from the start would undo
            // the other tween's progress.
            Vector3 current = ((*p).*Read)();
            current[axis] = v;
            ((*p).*Write)(current);
        },
        value, duration));
}

// Both branches animate a Vector3 of angles in degrees, and `local` only decides which pair of
// accessors is bound.
Tween Euler(Transform& t, const Vector3& angles, float duration, bool local) {
    Transform* p = &t;
    TweenCore& core =
        local ? Make<Vector3>(
                    t, [p] { return p->localEulerAngles(); }, [p](Vector3 e) { p->SetLocalEulerAngles(e); }, angles,
                    duration)
              : Make<Vector3>(
                    t, [p] { return p->eulerAngles(); }, [p](Vector3 e) { p->SetEulerAngles(e); }, angles, duration);
    // Sets these apart from other Vector3 tweens: going from 350 to 10 is a turn of 20 degrees
    // here, but a real distance of 340 for Move.
    core.shortestEuler = true;
    return Tween(core);
}

// Takes no end value, because the course comes from `core.offsets`. The core is not ready for use
// until one of the Build functions has filled that list.
TweenCore& Offsets(Transform& t, detail::TweenChannels channel, float duration) {
    return detail::CreateOffsetsTween(t, std::move(channel), duration);
}

// Shared by ShakePosition and PunchPosition. The channel's end is left unset, and the return
// converts it to the type that can hold either kind of channel.
detail::TweenChannels LocalPositionChannel(Transform& t) {
    Transform* p = &t;
    TweenChannel<Vector3> ch;
    ch.get = [p] { return p->localPosition(); };
    ch.set = [p](Vector3 v) { p->SetLocalPosition(v); };
    return ch;
}

// Reads and writes a quaternion although the offsets are Vector3 angles, so the rest pose is held
// as a rotation and not as Euler angles.
detail::TweenChannels LocalRotationChannel(Transform& t) {
    Transform* p = &t;
    TweenChannel<Quaternion> ch;
    ch.get = [p] { return p->localRotation(); };
    ch.set = [p](Quaternion q) { p->SetLocalRotation(q); };
    return ch;
}

detail::TweenChannels LocalScaleChannel(Transform& t) {
    Transform* p = &t;
    TweenChannel<Vector3> ch;
    ch.get = [p] { return p->localScale(); };
    ch.set = [p](Vector3 v) { p->SetLocalScale(v); };
    return ch;
}

// The same duration goes to the tween and to the builder, which derives the number of segments
// from it. Passing different values would give the shake the wrong number of swings for its
// length.
Tween Shake(Transform& t, detail::TweenChannels channel, float duration, const Vector3& strength, int vibrato,
            float randomness, bool fadeOut, ShakeRandomness mode) {
    TweenCore& core = Offsets(t, std::move(channel), duration);
    BuildShakeOffsets(core.offsets, duration, strength, vibrato, randomness, fadeOut, mode);
    return Tween(core);
}

// Differs from Shake only in the builder. BuildPunchOffsets draws nothing from Random, so equal
// arguments give equal offsets.
Tween Punch(Transform& t, detail::TweenChannels channel, const Vector3& punch, float duration, int vibrato,
            float elasticity) {
    TweenCore& core = Offsets(t, std::move(channel), duration);
    BuildPunchOffsets(core.offsets, duration, punch, vibrato, elasticity);
    return Tween(core);
}

}  // namespace

// Getter and setter both use world space; pairing one with a local accessor would start from a
// value in one space and write it in another.
Tween Move(Transform& t, const Vector3& position, float duration) {
    Transform* p = &t;
    return Tween(Make<Vector3>(
        t, [p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); }, position, duration));
}
// Under a turned parent one world axis can mix several local ones, so this cannot be swapped for
// MoveLocalX.
Tween MoveX(Transform& t, float x, float duration) {
    return Axis<&Transform::position, &Transform::SetPosition>(t, 0, x, duration);
}
Tween MoveY(Transform& t, float y, float duration) {
    return Axis<&Transform::position, &Transform::SetPosition>(t, 1, y, duration);
}
Tween MoveZ(Transform& t, float z, float duration) {
    return Axis<&Transform::position, &Transform::SetPosition>(t, 2, z, duration);
}

Tween MoveLocal(Transform& t, const Vector3& position, float duration) {
    Transform* p = &t;
    return Tween(Make<Vector3>(
        t, [p] { return p->localPosition(); }, [p](Vector3 v) { p->SetLocalPosition(v); }, position, duration));
}
Tween MoveLocalX(Transform& t, float x, float duration) {
    return Axis<&Transform::localPosition, &Transform::SetLocalPosition>(t, 0, x, duration);
}
Tween MoveLocalY(Transform& t, float y, float duration) {
    return Axis<&Transform::localPosition, &Transform::SetLocalPosition>(t, 1, y, duration);
}
Tween MoveLocalZ(Transform& t, float z, float duration) {
    return Axis<&Transform::localPosition, &Transform::SetLocalPosition>(t, 2, z, duration);
}

Tween Rotate(Transform& t, const Vector3& eulerAngles, float duration) { return Euler(t, eulerAngles, duration, false); }
Tween RotateLocal(Transform& t, const Vector3& eulerAngles, float duration) {
    return Euler(t, eulerAngles, duration, true);
}

// Uses no Euler angles, so the end is an orientation and not an amount of turning: a quaternion
// for 360 degrees describes the same pose as no turn at all.
Tween RotateQuaternion(Transform& t, const Quaternion& rotation, float duration) {
    Transform* p = &t;
    return Tween(Make<Quaternion>(
        t, [p] { return p->rotation(); }, [p](Quaternion q) { p->SetRotation(q); }, rotation, duration));
}
Tween RotateLocalQuaternion(Transform& t, const Quaternion& rotation, float duration) {
    Transform* p = &t;
    return Tween(Make<Quaternion>(
        t, [p] { return p->localRotation(); }, [p](Quaternion q) { p->SetLocalRotation(q); }, rotation, duration));
}

// The end passed to Make is just the current rotation; the `resolveEnd` callback set below
// supplies the rotation to arrive at.
Tween LookAt(Transform& t, const Vector3& worldPoint, float duration, const Vector3& up) {
    Transform* p = &t;
    TweenCore& core = Make<Quaternion>(
        t, [p] { return p->rotation(); }, [p](Quaternion q) { p->SetRotation(q); }, p->rotation(), duration);
    // The std::get matches the channel type Make was given and would throw for another. The point
    // and `up` are captured by value because the caller's references may be gone when this runs,
    // while the position is read at that moment, so movement before then is taken into account.
    std::get<TweenChannel<Quaternion>>(core.channel).resolveEnd = [p, worldPoint, up] {
        return math::LookRotation(worldPoint - p->position(), up);
    };
    return Tween(core);
}

Tween Scale(Transform& t, const Vector3& scale, float duration) {
    Transform* p = &t;
    return Tween(Make<Vector3>(
        t, [p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); }, scale, duration));
}
// Sets all three axes to one value and does not keep proportions: a scale of (1, 2, 1) tweened to
// 2 ends at (2, 2, 2), not (2, 4, 2).
Tween Scale(Transform& t, float uniformScale, float duration) { return Scale(t, Vector3(uniformScale), duration); }
Tween ScaleX(Transform& t, float x, float duration) {
    return Axis<&Transform::localScale, &Transform::SetLocalScale>(t, 0, x, duration);
}
Tween ScaleY(Transform& t, float y, float duration) {
    return Axis<&Transform::localScale, &Transform::SetLocalScale>(t, 1, y, duration);
}
Tween ScaleZ(Transform& t, float z, float duration) {
    return Axis<&Transform::localScale, &Transform::SetLocalScale>(t, 2, z, duration);
}

Tween ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut,
                    ShakeRandomness mode) {
    return Shake(t, LocalPositionChannel(t), duration, strength, vibrato, randomness, fadeOut, mode);
}
// The same strength on all axes means all three are in use. A call that leaves the strength out
// also lands here, since the vector overload requires one.
Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut,
                    ShakeRandomness mode) {
    return ShakePosition(t, duration, Vector3(strength), vibrato, randomness, fadeOut, mode);
}
// A strength of (0, 0, 5) over 0.3 with vibrato 10 and fading gives three segments: 5 degrees one
// way, 2.5 the other, then 0. With a single axis in use, `randomness` has no effect.
Tween ShakeRotation(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut,
                    ShakeRandomness mode) {
    return Shake(t, LocalRotationChannel(t), duration, strength, vibrato, randomness, fadeOut, mode);
}
Tween ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut,
                    ShakeRandomness mode) {
    return ShakeRotation(t, duration, Vector3(strength), vibrato, randomness, fadeOut, mode);
}
// The offsets are added to the scale and do not multiply it, so a strength of 1 along one axis can
// bring a scale of 1 down to 0 or up to 2.
Tween ShakeScale(Transform& t, float duration, const Vector3& strength, int vibrato, float randomness, bool fadeOut,
                 ShakeRandomness mode) {
    return Shake(t, LocalScaleChannel(t), duration, strength, vibrato, randomness, fadeOut, mode);
}
Tween ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut,
                 ShakeRandomness mode) {
    return ShakeScale(t, duration, Vector3(strength), vibrato, randomness, fadeOut, mode);
}

// The punch is in the parent's space. Over 0.5 with vibrato 10 and elasticity 1, a punch of (0, 1,
// 0) visits y offsets 1, -0.75, 0.5, -0.25 and 0.
Tween PunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Punch(t, LocalPositionChannel(t), punch, duration, vibrato, elasticity);
}
Tween PunchRotation(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Punch(t, LocalRotationChannel(t), punch, duration, vibrato, elasticity);
}
// With elasticity 0 the backward swings are zero, so a positive punch does not take the scale
// below its starting value.
Tween PunchScale(Transform& t, const Vector3& punch, float duration, int vibrato, float elasticity) {
    return Punch(t, LocalScaleChannel(t), punch, duration, vibrato, elasticity);
}

}  // namespace rb::tween
