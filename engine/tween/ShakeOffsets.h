#pragma once
// The way-points of shake and punch tweens: offsets from the start value, one per segment, the last
// exactly zero so that every shake and punch ends on the value it started from.
#include <vector>

#include "engine/math/Types.h"
#include "engine/tween/TweenTypes.h"

namespace rb::tween {

// max(2, floor(vibrato * duration)): at least one swing out and one back home.
int SegmentCount(int vibrato, float duration);

// A shake: each segment heads in a new direction, the opposite of the last one turned by up to
// `randomness` degrees, scaled per axis by `strength`; amplitudes shrink to nothing when `fadeOut`.
// Draws from the engine's Random, so a seeded run shakes the same way every time.
void BuildShakeOffsets(std::vector<Vector3>& out, float duration, const Vector3& strength, int vibrato, float randomness,
                       bool fadeOut, ShakeRandomness mode);

// A punch: out along `punch`, back past the start by `elasticity` (0..1) of that, out again, each
// swing smaller than the last.
void BuildPunchOffsets(std::vector<Vector3>& out, float duration, const Vector3& punch, int vibrato, float elasticity);

}  // namespace rb::tween
