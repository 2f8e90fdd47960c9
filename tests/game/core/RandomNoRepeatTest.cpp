// The shuffle bag of the levels after the whole list is won.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/math/Random.h"
#include "game/core/RandomNoRepeat.h"

namespace rb {
namespace {

// Every level comes once per bag and never twice in a row, the level just played included; over
// many seeds and list lengths.
TEST(RandomNoRepeat, NoLevelComesTwiceInARowNotEvenTheOneJustPlayed) {
    for (int count : {2, 3, 4, 7}) {
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << count << " levels, seed " << seed);
            Random::Seed(seed);
            RandomNoRepeat bag(count);
            int previous = count - 1;  // the last level of the list was just won
            for (int draw = 0; draw < 5 * count; ++draw) {
                const int next = bag.GetAvailable(previous);
                ASSERT_GE(next, 0);
                ASSERT_LT(next, count);
                ASSERT_NE(next, previous) << "draw " << draw;
                previous = next;
            }
        }
    }
}

// A bag deals each level it holds once before it is refilled: the first without the level just
// played, each later one without the level drawn last.
TEST(RandomNoRepeat, EachBagDealsItsLevelsOnceBeforeTheNext) {
    Random::Seed(5);
    const int count = 5;
    RandomNoRepeat bag(count);
    std::vector<int> dealt;
    int previous = 2;
    for (int i = 0; i < (count - 1) * 4; ++i) dealt.push_back(previous = bag.GetAvailable(previous));
    EXPECT_EQ(bag.iteration(), 4);
    EXPECT_EQ(bag.requestNum(), 16);
    for (int b = 0; b < 4; ++b) {
        std::vector<int> one(dealt.begin() + b * (count - 1), dealt.begin() + (b + 1) * (count - 1));
        std::sort(one.begin(), one.end());
        EXPECT_TRUE(std::adjacent_find(one.begin(), one.end()) == one.end()) << "bag " << b << " repeats a level";
    }
    EXPECT_EQ(std::count(dealt.begin(), dealt.begin() + 4, 2), 0) << "the first bag leaves out the level just played";
}

TEST(RandomNoRepeat, ASingleLevelIsAlwaysTheOneDealt) {
    RandomNoRepeat bag(1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(bag.GetAvailable(0), 0);
    EXPECT_EQ(bag.last(), 0);
}

}  // namespace
}  // namespace rb
