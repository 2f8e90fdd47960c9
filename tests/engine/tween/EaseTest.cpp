/*
 * Samples EaseValue against a table of known points, at and beyond both ends of its range, and
 * with a custom overshoot. The table lists its curves by hand, while the end check walks the
 * enum's entries. A curve added to the enum is therefore held to the end rules at once, but its
 * shape stays untested until it gets a row. NameOf supplies the curve name for failure messages.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/tween/Ease.h"

namespace rb {
namespace {

std::string NameOf(Ease e) {
    for (const EnumEntry& entry : EnumEntriesOf(Ease{}))
        if (entry.value == static_cast<int64_t>(e)) return std::string(entry.name);
    return "?";
}

TEST(Ease, CurvesPassThroughTheirKnownValues) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // For sine, the power curves, expo and circ, InOut at 0.25 is half of In at 0.5: InQuad gives
    // 0.25 there and InOutQuad 0.125. Elastic and back break that pattern, so their InOut rows
    // can't be derived from their In rows.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InSine, 0.5f, 0.29289322f},     {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InQuad, 0.5f, 0.25f},           {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},      {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},         {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InQuint, 0.5f, 0.03125f},       {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InOutQuint, 0.75f, 0.984375f},
        {Ease::InExpo, 0.5f, 0.03125f},        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InOutExpo, 0.25f, 0.015625f},
        {Ease::InCirc, 0.5f, 0.13397460f},     {Ease::OutCirc, 0.5f, 0.86602540f},
        {Ease::InOutCirc, 0.25f, 0.06698730f},
        {Ease::InElastic, 0.5f, -0.015625f},   {Ease::OutElastic, 0.5f, 1.015625f},
        {Ease::InOutElastic, 0.25f, 0.01196944f},
        {Ease::InBack, 0.5f, -0.0876975f},     {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InOutBack, 0.25f, -0.09968184f},
        {Ease::InBounce, 0.5f, 0.234375f},     {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.2f, 0.3025f},      {Ease::InOutBounce, 0.75f, 0.8828125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 2e-6f) << NameOf(c.ease) << " at " << c.t;
}

TEST(Ease, EveryCurveStartsExactlyAtZeroAndEndsExactlyAtOne) {
    for (const EnumEntry& entry : EnumEntriesOf(Ease{})) {
        const Ease e = static_cast<Ease>(entry.value);
        // Exact equality is deliberate: a formula that lands a rounding step away from 0 or 1
        // fails here, although the table's tolerance would accept it.
        EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << entry.name;
        EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << entry.name;
        EXPECT_EQ(EaseValue(e, -0.5f), 0.0f) << entry.name << " clamps below 0";
        EXPECT_EQ(EaseValue(e, 1.5f), 1.0f) << entry.name << " clamps above 1";
    }
}

TEST(Ease, OvershootShapesOnlyTheBackCurves) {
    // With no overshoot, out-back is out-cubic.
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, 0.0f), 0.875f, 1e-6f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f, 3.0f), EaseValue(Ease::OutBack, 0.7f));
    // Overshoot passed to a curve outside the back family must be ignored, so this is the plain
    // out-quad value, 1 - 0.5 * 0.5.
    EXPECT_EQ(EaseValue(Ease::OutQuad, 0.5f, 3.0f), 0.75f);
}

}  // namespace
}  // namespace rb
