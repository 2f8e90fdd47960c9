#include "engine/audio/Spatial.h"

#include <algorithm>
#include <cmath>

namespace rb {

SpatialMix Spatialize(const ListenerPose& listener, const Vector3& source, const Falloff& falloff) {
    const Vector3 offset = source - listener.position;
    const float distance = glm::length(offset);
    if (!std::isfinite(distance)) return {0.0f, 0.0f};
    const float nearest = std::max(falloff.minDistance, 0.01f);
    const float farthest = std::max(falloff.maxDistance, nearest + 0.01f);

    SpatialMix mix;
    mix.gain = distance <= nearest ? 1.0f : nearest / distance;
    // The last stretch before the far end fades to silence, so a sound never cuts off at the edge.
    const float fadeFrom = nearest + 0.75f * (farthest - nearest);
    if (distance >= farthest) {
        mix.gain = 0.0f;
    } else if (distance > fadeFrom) {
        const float t = (distance - fadeFrom) / (farthest - fadeFrom);
        mix.gain *= 1.0f - t * t * (3.0f - 2.0f * t);
    }
    // Close sounds pan less: one at the listener's ear is in both.
    if (distance > 1e-4f) {
        const float side = glm::dot(offset / distance, listener.right);
        const float closeness = std::clamp(distance / nearest, 0.0f, 1.0f);
        mix.pan = std::clamp(side * falloff.panSpread * closeness, -1.0f, 1.0f);
    }
    return mix;
}

}  // namespace rb
