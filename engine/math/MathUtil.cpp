/*
 * Builds and splits rotations, interpolates, and measures angles and vectors, as plain functions
 * that keep no state. Angles stay in degrees until a trigonometric call needs radians, and are
 * converted back on the way out. Several helpers stack: LerpAngle goes through DeltaAngle to
 * Repeat, and RotateTowards takes its step from the quaternion Angle. Where a vector must be
 * divided by its length, near-zero input has its own early result, so NaN does not spread into
 * transforms.
 */
#include "engine/math/MathUtil.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include <glm/gtx/quaternion.hpp>

namespace rb::math {

// glm::angleAxis expects a unit axis, hence the division; an axis too short to give a direction
// means no rotation.
Quaternion AngleAxis(float degrees, const Vector3& axis) {
    const float len = glm::length(axis);
    if (len < 1e-12f) return Identity();
    return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quaternion Euler(float x, float y, float z) {
    return AngleAxis(y, kUp) * AngleAxis(x, kRight) * AngleAxis(z, kForward);
}

static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // A tiny negative remainder plus 360 can round to exactly 360, which this folds to 0 to keep
    // the range half open.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vector3 ToEuler(const Quaternion& q) {
    // M = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the matrix entry just past 1, where asin returns NaN.
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    // Within about 0.26 degrees of vertical, both arguments of each atan2 below approach zero and
    // the angles would be mostly noise.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll share one axis; put it all in yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const float len = glm::length(forward);
    if (len < 1e-9f) return Identity();
    const Vector3 f = forward / len;
    // With up = +Y and f = +Z this gives +X, the right-hand side in these axes; swapping the
    // operands would mirror the result.
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Up parallel to forward: pick any perpendicular so the result is still a rotation.
        r = glm::cross(std::abs(f.y) < 0.99f ? kUp : kForward, f);
        if (glm::length(r) < 1e-6f) r = glm::cross(kRight, f);
    }
    r = glm::normalize(r);
    // The given up may lean towards forward, so it is rebuilt square to both f and r. The three
    // columns must be perpendicular unit vectors for quat_cast to give a valid rotation.
    const Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

// glm::rotation works on unit vectors, so both lengths are divided out; if either is near zero
// there is no direction to turn from or to, and the identity results.
Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const float lf = glm::length(from), lt = glm::length(to);
    if (lf < 1e-9f || lt < 1e-9f) return Identity();
    return glm::rotation(from / lf, to / lt);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero, so they give 0 whatever the value. Reversed ends work:
// InverseLerp(10, 0, 4) is -6 / -10 = 0.6.
float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Clamp01(t); }
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Clamp01(t); }
Color Lerp(const Color& a, const Color& b, float t) { return a + (b - a) * Clamp01(t); }

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Clamp01(t);
    // q and -q are the same rotation, so b is negated when the dot product is negative; otherwise
    // the blend would take the long way round.
    const float sign = glm::dot(a, b) < 0.0f ? -1.0f : 1.0f;
    Quaternion r = a * (1.0f - t) + b * (sign * t);
    return glm::normalize(r);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

float Angle(const Quaternion& a, const Quaternion& b) {
    const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // The absolute dot product treats q and -q as equal, so the result is at most 180. Near 1 acos
    // loses precision, and differences below roughly 0.16 degrees count as 0.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    const float angle = Angle(from, to);
    // Avoids dividing by zero, and snaps to the target once Angle sees no difference. Otherwise 90
    // degrees apart with a 30 degree limit gives t = 1/3, and min stops it overshooting.
    if (angle == 0.0f) return to;
    return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 d = target - current;
    const float dist = glm::length(d);
    // Landing exactly on the target when it is within reach prevents overshoot and jitter; the
    // zero test also protects the division below.
    if (dist <= maxDistance || dist == 0.0f) return target;
    return current + d / dist * maxDistance;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// floor, unlike fmod, wraps negatives upwards: Repeat(-30, 360) is -30 + 360 = 330. The clamp
// catches rounding at the ends. length must be above zero.
float Repeat(float t, float length) { return std::clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Folds a sawtooth of twice the length into a triangle wave: PingPong(5, 3) repeats to 5 within 6,
// then gives 3 - |5 - 3| = 1.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::abs(t - length);
}

// From 350 to 10 the difference of -340 repeats to 20; from 10 to 350 it is 340, which becomes
// -20.
float DeltaAngle(float a, float b) {
    float d = Repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

// The result is not wrapped: half-way from 350 to 10 is 360, so a value followed over time does
// not jump.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float Angle(const Vector3& from, const Vector3& to) {
    const float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
    if (denom < 1e-15f) return 0.0f;
    return std::acos(std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

// The axis only picks the sign: from +Z to +X about +Y the cross product points along +Y, giving
// +90.
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    const float unsignedAngle = Angle(from, to);
    const float sign = glm::dot(axis, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return unsignedAngle * sign;
}

bool Approximately(float a, float b) {
    return std::abs(a - b) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), FLT_EPSILON * 8.0f);
}

float Magnitude(const Vector3& v) { return glm::length(v); }
float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }
float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
Vector3 Normalized(const Vector3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3(0.0f);
}
Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    const float len = glm::length(v);
    return len > maxLength && len > 0.0f ? v * (maxLength / len) : v;
}
// Needs a unit normal, since its length enters the result squared.
Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
    return direction - 2.0f * glm::dot(direction, normal) * normal;
}
int SaturatingAdd(int a, int64_t b) {
    // Adding in 64 bits lets the sum pass the int limits before the clamp: 2147483647 + 1 comes
    // back as 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) {
    const float sq = glm::dot(n, n);
    if (sq < 1e-15f) return v;
    // Dividing by n's squared length means n need not be normalised.
    return v - n * (glm::dot(v, n) / sq);
}
Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }

Matrix4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // Scaling the rotation's columns equals R * S without a matrix product; translation then fills
    // the last column, untouched by the scale.
    Matrix4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

// w = 1 lets the translation apply; the resulting w is dropped without a perspective divide.
Vector3 TransformPoint(const Matrix4& m, const Vector3& p) { return Vector3(m * Vector4(p, 1.0f)); }
Vector3 TransformDirection(const Quaternion& rotation, const Vector3& d) { return rotation * d; }

}  // namespace rb::math
