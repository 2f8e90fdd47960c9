/*
 * Maps a tween's linear progress to eased progress with plain functions that keep no state.
 * EaseValue settles both ends itself and hands Curve only progress strictly between 0 and 1, so
 * the formulas need not be exact, or even defined, beyond that range. Curve picks the formula by
 * enumerator, and its three bounce cases share OutBounce. The name table is separate from the
 * maths: a new ease needs both a case in Curve and a row in the table.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/MathUtil.h"

namespace rb {

namespace {

constexpr float kPi = math::kPi;

// Four parabolas of equal steepness, each shifted to its own centre and raised so that neighbours
// meet at 1. At t = 2/2.75, for example, the second piece gives 7.5625 * (0.5/2.75)^2 + 0.75 = 1,
// and the third gives 0.0625 + 0.9375 = 1. Changing one constant alone opens a jump at a boundary.
float OutBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// Expects t inside (0, 1): past 1 the root in InCirc would be of a negative number and give NaN.
// Only the three Back cases read `s`.
float Curve(Ease ease, float t, float s) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine: return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        // The InOut power curves play the In curve at double speed and half height, then its
        // mirror image. At t = 0.75 the base is 0.5, so the result is 1 - 0.25 / 2 = 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
        case Ease::InOutQuart: return t < 0.5f ? 8.0f * std::pow(t, 4.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
        case Ease::InQuint: return std::pow(t, 5.0f);
        case Ease::OutQuint: return 1.0f - std::pow(1.0f - t, 5.0f);
        case Ease::InOutQuint: return t < 0.5f ? 16.0f * std::pow(t, 5.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
        // At t = 0 this would give 2^-10, about 0.001, rather than 0, which is one reason
        // EaseValue answers the ends itself.
        case Ease::InExpo: return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                            : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
        // With c4 the sine repeats every 0.3 of progress, and the 10.75 shift makes it -1 at t =
        // 1, so the negated product arrives at 1.
        case Ease::InElastic: {
            constexpr float c4 = 2.0f * kPi / 3.0f;
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * c4);
        }
        case Ease::OutElastic: {
            constexpr float c4 = 2.0f * kPi / 3.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        }
        // At t = 0.5 the sine's argument is -1.125 * c5, a quarter turn back, so both branches
        // give 0.5 and join without a step.
        case Ease::InOutElastic: {
            constexpr float c5 = 2.0f * kPi / 4.5f;
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f + 1.0f;
        }
        // Equals t * t * ((s + 1) * t - s), which for a positive s stays below 0 until t passes s
        // / (s + 1), about 0.63 for the default overshoot.
        case Ease::InBack: return (s + 1.0f) * t * t * t - s * t * t;
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
        }
        // Each half is drawn at half height, which would halve the swing too. The factor 1.525
        // enlarges `s` to make up for it, so the default still dips by about 10%.
        case Ease::InOutBack: {
            const float c2 = s * 1.525f;
            return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                            : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
        }
        // The same bounce run backwards and upside down, so a change to OutBounce reaches all
        // three bounce eases.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + OutBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a number outside the enum, which then behaves as Linear.
    return t;
}

constexpr EnumEntry kEaseNames[] = {
    {static_cast<int64_t>(Ease::Linear), "Linear"},
    {static_cast<int64_t>(Ease::InSine), "InSine"},
    {static_cast<int64_t>(Ease::OutSine), "OutSine"},
    {static_cast<int64_t>(Ease::InOutSine), "InOutSine"},
    {static_cast<int64_t>(Ease::InQuad), "InQuad"},
    {static_cast<int64_t>(Ease::OutQuad), "OutQuad"},
    {static_cast<int64_t>(Ease::InOutQuad), "InOutQuad"},
    {static_cast<int64_t>(Ease::InCubic), "InCubic"},
    {static_cast<int64_t>(Ease::OutCubic), "OutCubic"},
    {static_cast<int64_t>(Ease::InOutCubic), "InOutCubic"},
    {static_cast<int64_t>(Ease::InQuart), "InQuart"},
    {static_cast<int64_t>(Ease::OutQuart), "OutQuart"},
    {static_cast<int64_t>(Ease::InOutQuart), "InOutQuart"},
    {static_cast<int64_t>(Ease::InQuint), "InQuint"},
    {static_cast<int64_t>(Ease::OutQuint), "OutQuint"},
    {static_cast<int64_t>(Ease::InOutQuint), "InOutQuint"},
    {static_cast<int64_t>(Ease::InExpo), "InExpo"},
    {static_cast<int64_t>(Ease::OutExpo), "OutExpo"},
    {static_cast<int64_t>(Ease::InOutExpo), "InOutExpo"},
    {static_cast<int64_t>(Ease::InCirc), "InCirc"},
    {static_cast<int64_t>(Ease::OutCirc), "OutCirc"},
    {static_cast<int64_t>(Ease::InOutCirc), "InOutCirc"},
    {static_cast<int64_t>(Ease::InElastic), "InElastic"},
    {static_cast<int64_t>(Ease::OutElastic), "OutElastic"},
    {static_cast<int64_t>(Ease::InOutElastic), "InOutElastic"},
    {static_cast<int64_t>(Ease::InBack), "InBack"},
    {static_cast<int64_t>(Ease::OutBack), "OutBack"},
    {static_cast<int64_t>(Ease::InOutBack), "InOutBack"},
    {static_cast<int64_t>(Ease::InBounce), "InBounce"},
    {static_cast<int64_t>(Ease::OutBounce), "OutBounce"},
    {static_cast<int64_t>(Ease::InOutBounce), "InOutBounce"},
};

}  // namespace

// The negated test also catches NaN, which fails every comparison and so comes out as 0.
float EaseValue(Ease ease, float t, float overshoot) {
    // Exact ends whatever the curve's float noise: a finished tween lands on its end value.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return Curve(ease, t, overshoot);
}

// The unnamed argument only selects the overload. The span views a static table, so it stays valid
// for the whole run.
std::span<const EnumEntry> EnumEntriesOf(Ease) { return kEaseNames; }

}  // namespace rb
