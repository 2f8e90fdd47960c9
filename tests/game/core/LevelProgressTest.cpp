/*
 * Checks that the progress share follows the current value, may leave 0 to 1, and is separate for
 * each copy.
 */
#include "game/core/LevelProgress.h"

#include <gtest/gtest.h>

namespace rb {
namespace {

TEST(LevelProgress, ProgressIsTheShareOfTheRangeAndIsNotClamped) {
    struct Case {
        float current, min, max, progress;
    };
    // Only the last row has a non-zero minimum: (15 - 10) / (20 - 10) = 0.5, while 15 / 20 would
    // give 0.75.
    for (Case c : {Case{5, 0, 10, 0.5f}, Case{15, 0, 10, 1.5f}, Case{0, 0, 10, 0.0f}, Case{-5, 0, 10, -0.5f},
                   Case{15, 10, 20, 0.5f}})
        EXPECT_FLOAT_EQ(LevelProgress(c.current, c.min, c.max).Progress(), c.progress)
            << c.current << " in [" << c.min << ", " << c.max << "]";
}

TEST(LevelProgress, ACopyKeepsItsOwnCurrentValue) {
    LevelProgress a(2, 0, 4);
    LevelProgress b = a;
    b.CurrentValue = 4;
    EXPECT_FLOAT_EQ(a.Progress(), 0.5f);
    EXPECT_FLOAT_EQ(b.Progress(), 1.0f);
}

}  // namespace
}  // namespace rb
