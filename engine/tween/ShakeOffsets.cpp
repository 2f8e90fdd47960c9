/*
 * Fills the caller's vector with the way-points of a shake or a punch. Both builders take their
 * length from SegmentCount, clear what the vector held and write that many offsets, the last one
 * zero. A shake carries a unit direction from segment to segment, reversing and turning it while a
 * mask of 0s and 1s keeps unused axes flat. The number and order of Random draws decide what a
 * seeded run produces, so moving a draw changes the shake.
 */
#include "engine/tween/ShakeOffsets.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"

namespace rb::tween {

namespace {

// Which axes a strength moves: a shake with zero strength on an axis must stay flat on it.
Vector3 AxisMask(const Vector3& strength) {
    return {strength.x != 0.0f ? 1.0f : 0.0f, strength.y != 0.0f ? 1.0f : 0.0f, strength.z != 0.0f ? 1.0f : 0.0f};
}

// Needs a mask with at least one axis set. Draws that nearly vanish under the mask are rejected,
// because normalising a zero vector gives NaN.
Vector3 RandomDirectionIn(const Vector3& mask) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const Vector3 d = Random::OnUnitSphere() * mask;
        if (glm::length(d) > 0.1f) return glm::normalize(d);
    }
    // Pathologically unlucky draws: any axis the shake may use.
    return mask.x != 0.0f ? math::kRight : mask.y != 0.0f ? math::kUp : math::kForward;
}

// An axis to turn `dir` about that keeps it among the axes the shake moves on.
Vector3 TurnAxis(const Vector3& dir, const Vector3& mask) {
    // The mask holds only 0s and 1s, so the sum counts the axes. For (1, 1, 0) the result is (0,
    // 0, 1), already of unit length.
    const int used = static_cast<int>(mask.x + mask.y + mask.z);
    if (used == 2) return Vector3(1.0f) - mask;  // a flat shake turns within its plane
    for (int attempt = 0; attempt < 8; ++attempt) {
        const Vector3 axis = glm::cross(dir, Random::OnUnitSphere());
        if (glm::length(axis) > 0.1f) return glm::normalize(axis);
    }
    // Crossing with up would vanish for a nearly vertical `dir`, hence the switch to right.
    const Vector3 axis = glm::cross(dir, std::abs(dir.y) < 0.9f ? math::kUp : math::kRight);
    return glm::normalize(axis);
}

}  // namespace

// The cap is applied before the cast, since converting a float too large for int is undefined. A
// vibrato of 10 over 0.25 gives 2.5, hence 2 segments.
int SegmentCount(int vibrato, float duration) {
    const float n = std::floor(static_cast<float>(vibrato) * std::max(duration, 0.0f));
    return std::max(2, static_cast<int>(std::min(n, 100000.0f)));
}

void BuildShakeOffsets(std::vector<Vector3>& out, float duration, const Vector3& strength, int vibrato, float randomness,
                       bool fadeOut, ShakeRandomness mode) {
    const int count = SegmentCount(vibrato, duration);
    out.clear();
    out.reserve(static_cast<size_t>(count));
    const Vector3 mask = AxisMask(strength);
    if (mask == Vector3(0.0f)) {
        out.assign(static_cast<size_t>(count), Vector3(0.0f));
        return;
    }
    randomness = std::clamp(randomness, 0.0f, 180.0f);
    const bool oneAxis = mask.x + mask.y + mask.z < 1.5f;

    Vector3 dir = RandomDirectionIn(mask);
    // Chosen once so that harmonic turns share an axis. With three axes it draws from Random in
    // either mode.
    const Vector3 harmonicAxis = oneAxis ? Vector3(0.0f) : TurnAxis(dir, mask);
    float side = 1.0f;
    for (int i = 0; i + 1 < count; ++i) {
        if (i > 0) {
            dir = -dir;
            if (!oneAxis && randomness > 0.0f) {
                float angle;
                Vector3 axis;
                if (mode == ShakeRandomness::Harmonic) {
                    angle = side * Random::Range(0.0f, randomness);
                    side = -side;
                    axis = harmonicAxis;
                } else {
                    angle = Random::Range(-randomness, randomness);
                    axis = TurnAxis(dir, mask);
                }
                // The mask strips rounding residue from unused axes; if almost nothing remains,
                // the plain reversal stands.
                const Vector3 turned = (math::AngleAxis(angle, axis) * dir) * mask;
                if (glm::length(turned) > 1e-4f) dir = glm::normalize(turned);
            }
        }
        // The count is at least 2, so the divisor is never 0. Five segments give 1, 0.75, 0.5,
        // 0.25 and the final zero.
        const float amplitude = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count - 1) : 1.0f;
        out.push_back(dir * strength * amplitude);
    }
    out.push_back(Vector3(0.0f));
}

void BuildPunchOffsets(std::vector<Vector3>& out, float duration, const Vector3& punch, int vibrato, float elasticity) {
    const int count = SegmentCount(vibrato, duration);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    out.clear();
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i + 1 < count; ++i) {
        const float amplitude = 1.0f - static_cast<float>(i) / static_cast<float>(count - 1);
        // With five segments and elasticity 0.5 the factors on `punch` are 1, -0.375, 0.5, -0.125
        // and 0.
        out.push_back(i % 2 == 0 ? punch * amplitude : -punch * (amplitude * elasticity));
    }
    out.push_back(Vector3(0.0f));
}

}  // namespace rb::tween
