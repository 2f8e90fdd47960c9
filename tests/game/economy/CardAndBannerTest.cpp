/*
 * Tests two timed displays: the reward card of the victory window, whose pictures fill up to a
 * given share, and the achievement banner, which appears, stays and fades. Both are placed from
 * templates, started with one call and then sampled at chosen moments of world time. Each also
 * gets a new request while an earlier one is running, where the newer one has to win without
 * traces of the older.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/economy/AchievementsUI.h"
#include "game/economy/VictoryWindow.h"
#include "game/economy/WinLevelRewardCard.h"
#include "tests/game/economy/UiFixture.h"

namespace rb {
namespace {

using test::EconomyUiTest;

class RewardCardTest : public EconomyUiTest {
protected:
    RewardCardTest()
        : window(Place("economy_victory_window", false)),
          card(*Child(window, "RewardCard").GetComponent<WinLevelRewardCard>()),
          weapon(*Child(window, "RewardCard/Weapon").GetComponent<Image>()),
          background(*Child(window, "RewardCard/WeaponBG").GetComponent<Image>()) {}
    // Only the share varies; the texts stay the same, so "4/10" agrees with the fill just in the
    // 0.4 case.
    void Fill(float fill) {
        card.FillCardValues(picture, outline, "Shotgun", "Damage 30", "Speed 2", "Capacity 6", "4/10", fill);
    }
    // Comes before the references below because their initialisers search this window for its
    // children.
    GameObject& window;
    WinLevelRewardCard& card;
    Image& weapon;
    Image& background;
    std::shared_ptr<Sprite> picture = RoundedRectSprite(10);
    std::shared_ptr<Sprite> outline = RingSprite(0.2f);
};

TEST_F(RewardCardTest, TheCardFillsUpToTheShareOfCardsCollected) {
    Fill(0.4f);
    // No time has passed since the call: the texts and sprites are set at once, while the fill
    // starts from zero.
    EXPECT_EQ(weapon.fillAmount(), 0.0f);
    EXPECT_EQ(weapon.sprite(), picture);
    EXPECT_EQ(Child(window, "RewardCard/Contur").GetComponent<Image>()->sprite(), outline);
    EXPECT_EQ(Child(window, "RewardCard/Cards").GetComponent<Text>()->text(), "4/10");
    EXPECT_EQ(Child(window, "RewardCard/Name").GetComponent<Text>()->text(), "Shotgun");
    // Samples the middle of the fill, which must have ended at 0.4 after 0.6 s in all.
    world.RunFor(0.3f);
    EXPECT_GT(weapon.fillAmount(), 0.0f);
    EXPECT_LT(weapon.fillAmount(), 0.4f);
    world.RunFor(0.3f);
    EXPECT_FLOAT_EQ(weapon.fillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(background.fillAmount(), 0.4f);
}

TEST_F(RewardCardTest, SharesPastFullOrNotANumberShowAFullCard) {
    struct Case {
        float fill;
        float shown;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // Values that are not finite count as full, negative infinity included, while 1.33 is capped
    // at 1.
    for (Case c : {Case{1.33f, 1.0f}, Case{nan, 1.0f}, Case{inf, 1.0f}, Case{-inf, 1.0f}, Case{1.0f, 1.0f}}) {
        Fill(c.fill);
        world.RunFor(0.3f);
        // Also checked part-way, because a NaN target would spread into every interpolated value
        // and not just the last one.
        EXPECT_FALSE(std::isnan(weapon.fillAmount())) << c.fill;
        world.RunFor(0.4f);
        EXPECT_EQ(weapon.fillAmount(), c.shown) << c.fill;
        EXPECT_EQ(background.fillAmount(), c.shown) << c.fill;
    }
}

TEST_F(RewardCardTest, ASecondFillStartsOverInsteadOfFightingTheFirst) {
    Fill(1.0f);
    world.RunFor(0.3f);
    Fill(0.2f);
    // A first fill that was still running would pull the amount on towards 1.0, so the wait is
    // long enough for either to finish.
    world.RunFor(1.0f);
    EXPECT_FLOAT_EQ(weapon.fillAmount(), 0.2f);
}

class BannerTest : public EconomyUiTest {
protected:
    BannerTest() : root(Place("economy_achievements")), banner(*root.GetComponent<AchievementsUI>()) {}
    float Alpha(const char* picture) { return Child(root, picture).GetComponent<Image>()->color().a; }
    Text& Reward() { return *Child(root, "Reward").GetComponent<Text>(); }
    GameObject& root;
    AchievementsUI& banner;
};

TEST_F(BannerTest, ABannerAppearsStaysAndFadesInOnePointSixSeconds) {
    EXPECT_EQ(Reward().color().a, 0.0f) << "the reward line starts hidden";
    banner.PlayBossKill(250);
    world.Frame();
    // Time zero for the samples below: fully visible by 0.15 s, still full at 1.45 s, partly faded
    // at 1.55 s and gone by 1.62 s.
    const double start = world.Now();
    world.RunUntil(static_cast<float>(start + 0.15));
    EXPECT_EQ(Reward().text(), "$ 250");
    EXPECT_EQ(Alpha("BossKill"), 1.0f);
    EXPECT_EQ(Reward().color().a, 1.0f);
    world.RunUntil(static_cast<float>(start + 1.45));
    EXPECT_EQ(Alpha("BossKill"), 1.0f) << "fully shown until 1.5 s";
    world.RunUntil(static_cast<float>(start + 1.55));
    EXPECT_GT(Alpha("BossKill"), 0.0f);
    EXPECT_LT(Alpha("BossKill"), 1.0f);
    world.RunUntil(static_cast<float>(start + 1.62));
    EXPECT_EQ(Alpha("BossKill"), 0.0f);
    EXPECT_EQ(Reward().color().a, 0.0f);
    EXPECT_EQ(banner.queued(), 0u);
    // The picture must end at its normal scale, or the next showing would start from a wrong size.
    EXPECT_EQ(Child(root, "BossKill").transform().localScale(), Vector3(1.0f));
}

TEST_F(BannerTest, TwoAchievementsInOneFrameShowOnlyTheSecond) {
    // Both calls come before any frame runs, so the first banner must never become visible.
    banner.PlayFirstBlood(10);
    banner.PlayHeadShot(15);
    EXPECT_EQ(banner.queued(), 1u) << "the first was completed at once";
    for (int frame = 0; frame < 60; ++frame) {
        world.Frame();
        EXPECT_EQ(Alpha("FirstBlood"), 0.0f) << "frame " << frame;
        // The text matters only while the line can be seen, so frames in which it is transparent
        // are skipped.
        if (Reward().color().a > 0.0f) {
            EXPECT_EQ(Reward().text(), "$ 15") << "frame " << frame;
        }
    }
    EXPECT_EQ(Reward().text(), "$ 15");
    EXPECT_EQ(Alpha("HeadShot"), 1.0f);
}

TEST_F(BannerTest, ABannerArrivingLateCutsTheShowingOneShort) {
    banner.PlayDoubleKill(20);
    world.RunFor(0.5f);
    ASSERT_EQ(Alpha("DoubleKill"), 1.0f);
    banner.PlayTripleKill(40);
    // Read with no frame in between: the call itself has to hide the old picture, not a later
    // update.
    EXPECT_EQ(Alpha("DoubleKill"), 0.0f);
    world.RunFor(0.3f);
    EXPECT_EQ(Reward().text(), "$ 40");
    EXPECT_EQ(Alpha("TripleKill"), 1.0f);
    // With the 0.3 s above this is well past the 1.6 s of a whole showing, so the queue must be
    // empty too.
    world.RunFor(2.0f);
    EXPECT_EQ(Alpha("TripleKill"), 0.0f);
    EXPECT_EQ(banner.queued(), 0u);
}

}  // namespace
}  // namespace rb
