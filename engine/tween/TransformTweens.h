#pragma once
// Tween shortcuts for transforms: moves, rotations (Euler angles turn the short way on each axis),
// scales, look-at, shakes and punches. All return a Tween to chain settings on:
//
//     tween::MoveLocal(transform(), raisedPosition, 0.25f).SetEase(Ease::OutBack);
//     tween::ShakeRotation(camera, 0.3f, Vector3(0, 0, 5)).SetUpdate(true);
//
// The transform is the tween's target: Tween::KillAll(transform) stops them, and destroying its
// object ends them silently. Shakes and punches play around the local pose, so a shaking camera
// keeps following its parent rig.
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"
#include "engine/tween/Tween.h"

namespace rb::tween {

// World position, and one world axis of it.
Tween Move(Transform& t, const Vector3& position, float duration);
Tween MoveX(Transform& t, float x, float duration);
Tween MoveY(Transform& t, float y, float duration);
Tween MoveZ(Transform& t, float z, float duration);
// Position in the parent's space, and one axis of it.
Tween MoveLocal(Transform& t, const Vector3& position, float duration);
Tween MoveLocalX(Transform& t, float x, float duration);
Tween MoveLocalY(Transform& t, float y, float duration);
Tween MoveLocalZ(Transform& t, float z, float duration);

// Rotations to Euler angles (degrees), each axis the short way: 350 -> 10 turns 20 degrees, not 340.
// With SetRelative the angles are a turn by that much (so 360 is a full spin).
Tween Rotate(Transform& t, const Vector3& eulerAngles, float duration);
Tween RotateLocal(Transform& t, const Vector3& eulerAngles, float duration);
// Rotations to a quaternion, slerped the short way.
Tween RotateQuaternion(Transform& t, const Quaternion& rotation, float duration);
Tween RotateLocalQuaternion(Transform& t, const Quaternion& rotation, float duration);
// Turns the world rotation to face `worldPoint` (as seen from where the transform is when the tween
// starts), with `up` as near to its up as possible.
Tween LookAt(Transform& t, const Vector3& worldPoint, float duration, const Vector3& up = math::kUp);

// Local scale: per axis, uniform, or one axis.
Tween Scale(Transform& t, const Vector3& scale, float duration);
Tween Scale(Transform& t, float uniformScale, float duration);
Tween ScaleX(Transform& t, float x, float duration);
Tween ScaleY(Transform& t, float y, float duration);
Tween ScaleZ(Transform& t, float z, float duration);

// Shakes around the local pose and back onto it (see Tween::Shake). Rotation strengths are degrees.
Tween ShakePosition(Transform& t, float duration, const Vector3& strength, int vibrato = 10, float randomness = 90.0f,
                    bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
Tween ShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                    bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
Tween ShakeRotation(Transform& t, float duration, const Vector3& strength, int vibrato = 10, float randomness = 90.0f,
                    bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
Tween ShakeRotation(Transform& t, float duration, float strength = 90.0f, int vibrato = 10, float randomness = 90.0f,
                    bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
Tween ShakeScale(Transform& t, float duration, const Vector3& strength, int vibrato = 10, float randomness = 90.0f,
                 bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
Tween ShakeScale(Transform& t, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                 bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);

// Punches the local pose along `punch` and springs back onto it (see Tween::Punch).
Tween PunchPosition(Transform& t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchRotation(Transform& t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);
Tween PunchScale(Transform& t, const Vector3& punch, float duration, int vibrato = 10, float elasticity = 1.0f);

}  // namespace rb::tween
