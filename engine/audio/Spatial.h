#pragma once
// Where a sound in the world is heard from: its loudness falls off with the distance from the
// listener (the camera) and it pans towards the side it is on.
#include "engine/math/Types.h"

namespace rb {

struct Falloff {
    float minDistance = 4.0f;   // full loudness up to here
    float maxDistance = 80.0f;  // silent from here on
    float panSpread = 0.8f;     // how far to the side a sound straight left or right pans (1: fully)
};

struct ListenerPose {
    Vector3 position{0.0f};
    Vector3 right{1.0f, 0.0f, 0.0f};
};

struct SpatialMix {
    float gain = 1.0f;
    float pan = 0.0f;
};

// Inverse-distance fall-off beyond minDistance, eased to exactly zero at maxDistance.
SpatialMix Spatialize(const ListenerPose& listener, const Vector3& source, const Falloff& falloff);

}  // namespace rb
