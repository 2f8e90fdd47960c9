#pragma once
// The small vocabulary tweens share: loop kinds, shake randomness, callbacks and the value types a
// tween can animate.
#include <concepts>
#include <span>

#include "engine/core/Fields.h"
#include "engine/core/InplaceFunction.h"
#include "engine/math/Types.h"

namespace rb {

enum class LoopType {
    Restart,  // every loop plays from the start value to the end value
    Yoyo,     // odd loops play back from the end value to the start value
};

enum class ShakeRandomness {
    Full,      // each new direction turns about a fresh random axis
    Harmonic,  // directions swing to and fro in one plane, alternating the side they turn to
};

// Heap-free, like every callback the frame loop calls. A callback may make, kill and complete
// tweens (its own included), but must not replace itself on the tween that is running it.
using TweenCallback = InplaceFunction<void()>;

template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, Vector2> || std::same_as<T, Vector3> ||
                     std::same_as<T, Quaternion> || std::same_as<T, Color>;

std::span<const EnumEntry> EnumEntriesOf(LoopType);
std::span<const EnumEntry> EnumEntriesOf(ShakeRandomness);

}  // namespace rb
