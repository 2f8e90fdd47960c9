#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "tests/support/HandsRig.h"

namespace rb {
namespace {

using test::kLauncher;
using test::kMachineGun;
using test::kRifle;

class WeaponCardsShopTest : public test::HandsTest {
protected:
    int Cards(int slot) { return Data(slot)->CurrentUnlockedCardsAmount().Value(); }
    void ListenToUnlocks() {
        rig.cards->OnWeaponUnlock.Add(this, [this](BulletType type) { unlocked.push_back(type); });
    }
    // A seed whose reward draws (the weapon, then the number of cards) give `cards` cards when the
    // locked weapons weigh `total` together.
    static uint64_t SeedGiving(int cards, float total) {
        for (uint64_t seed = 1;; ++seed) {
            Random::Seed(seed);
            (void)Random::Range(0.0f, total);
            if (Random::Range(1, 3) == cards) {
                Random::Seed(seed);
                return seed;
            }
        }
    }
    std::vector<BulletType> unlocked;
};

TEST_F(WeaponCardsShopTest, EachCardCostsMoreThanTheLast) {
    Build();
    struct Case {
        int cards, price;
    };
    for (const Case c : {Case{0, 150}, Case{1, 200}, Case{2, 250}}) {
        Data(kMachineGun)->CurrentUnlockedCardsAmount().SetValue(c.cards);
        EXPECT_EQ(Data(kMachineGun)->CurrentCardCost(), c.price) << c.cards << " cards";
    }
}

// A buy spends the price with the money saved at once and adds one saved card.
TEST_F(WeaponCardsShopTest, ABuySpendsSavesAndAddsOneCard) {
    run.SetMoney(400);
    Build();
    rig.shop->OnButtonPressed.Raise(BulletType::MachineGun);
    EXPECT_EQ(run.Money(), 250);
    EXPECT_EQ(run.store.GetInt("IntDataValue Money", -1), 250) << "saved with the purchase";
    EXPECT_EQ(Cards(kMachineGun), 1);
    EXPECT_EQ(run.store.GetInt("IntDataValue UnlockedCardsAmountrun_MachineGun", -1), 1);
    rig.shop->OnButtonPressed.Raise(BulletType::MachineGun);
    EXPECT_EQ(run.Money(), 50) << "the second card cost 200";
    rig.shop->OnButtonPressed.Raise(BulletType::MachineGun);
    EXPECT_EQ(run.Money(), 50) << "short of 250: nothing bought";
    EXPECT_EQ(Cards(kMachineGun), 2);
}

// The last card unlocks the weapon: one unlock event, then one "Unlock_" step with its name; a
// failed buy still runs the check, so a weapon already at its count is unlocked by it.
TEST_F(WeaponCardsShopTest, TheLastCardUnlocksOnce) {
    Save(kMachineGun, 2, false);
    Save(kLauncher, 5, false);  // at its count, never checked
    run.SetMoney(250);
    Build();
    ListenToUnlocks();
    rig.shop->OnButtonPressed.Raise(BulletType::MachineGun);
    EXPECT_EQ(unlocked, std::vector<BulletType>{BulletType::MachineGun});
    EXPECT_EQ(run.FunnelSteps(), std::vector<std::string>{"Unlock_MachineGun"});
    EXPECT_EQ(run.store.GetInt("BoolDataValue IsUnlockedrun_MachineGun", 0), 1);

    rig.shop->OnButtonPressed.Raise(BulletType::Explosive);  // 0 money: no card, but the check runs
    EXPECT_EQ(Cards(kLauncher), 5);
    EXPECT_EQ(unlocked, (std::vector<BulletType>{BulletType::MachineGun, BulletType::Explosive}));
    EXPECT_EQ(run.FunnelSteps(), (std::vector<std::string>{"Unlock_MachineGun", "Unlock_Launcher"}));
}

// Two cards to a weapon with 2 of 3: "2 + 2", the real numbers, a full card, and the weapon is owned.
TEST_F(WeaponCardsShopTest, AWinRewardOfTwoCardsCanOvershootAndUnlock) {
    Save(kMachineGun, 2, false);
    Own(kLauncher);
    Build();
    ListenToUnlocks();
    SeedGiving(2, Data(kMachineGun)->RandomUnlockChance);
    rig.cards->UnlockRandomCard(*rig.rewardCard);
    EXPECT_EQ(Cards(kMachineGun), 4);
    EXPECT_EQ(rig.rewardText("Cards").text(), "2 + 2");
    EXPECT_EQ(rig.rewardText("Name").text(), "MachineGun");
    EXPECT_EQ(rig.rewardText("Damage").text(), "7");
    EXPECT_EQ(rig.rewardText("Speed").text(), "0.06");
    EXPECT_EQ(rig.rewardText("Capacity").text(), "50");
    EXPECT_EQ(unlocked, std::vector<BulletType>{BulletType::MachineGun});
    EXPECT_EQ(run.FunnelSteps(), std::vector<std::string>{"Unlock_MachineGun"});
    run.world.RunFor(1.0f);
    EXPECT_FLOAT_EQ(test::RunWorld::Get<Image>(*rig.root, "Canvas/RewardCard/Weapon").fillAmount(), 1.0f)
        << "4 of 3 shows full";
    EXPECT_TRUE(rig.rewardCard->gameObject().activeSelf());
}

// The delay reads as the shortest text that gives the number back.
TEST_F(WeaponCardsShopTest, TheRewardShowsTheRealDelayAsShortText) {
    Own(kMachineGun);
    Data(kLauncher)->CardsToUnlockCount = 100;
    struct Case {
        float delay;
        const char* text;
    };
    Build();
    for (const Case c : {Case{0.1f, "0.1"}, Case{1.0f, "1"}, Case{0.125f, "0.125"}, Case{2.5f, "2.5"}}) {
        Data(kLauncher)->DelayBetweenBullets = c.delay;
        rig.cards->UnlockRandomCard(*rig.rewardCard);
        EXPECT_EQ(rig.rewardText("Speed").text(), c.text);
    }
}

// Weights 1, 0 and 3 in list order: chosen a quarter, never and three quarters of the time.
TEST_F(WeaponCardsShopTest, TheRandomCardFollowsTheWeights) {
    const float weights[] = {1.0f, 0.0f, 3.0f};
    for (int slot : {kRifle, kMachineGun, kLauncher}) {
        Data(slot)->IsAvailableFromStart = false;
        Data(slot)->CardsToUnlockCount = 1000000;
        Data(slot)->RandomUnlockChance = weights[slot];
    }
    Build();
    Random::Seed(7);
    constexpr int kDraws = 4000;
    int chosen[3] = {};
    for (int i = 0; i < kDraws; ++i) {
        int before[3];
        for (int s = 0; s < 3; ++s) before[s] = Cards(s);
        rig.cards->UnlockRandomCard(*rig.rewardCard);
        int winners = 0;
        for (int s = 0; s < 3; ++s)
            if (Cards(s) > before[s]) {
                ++chosen[s];
                ++winners;
            }
        ASSERT_EQ(winners, 1) << "draw " << i << ": one weapon each time";
    }
    EXPECT_NEAR(chosen[kRifle] / double(kDraws), 0.25, 0.03);
    EXPECT_EQ(chosen[kMachineGun], 0) << "a weight of 0 is never chosen";
    EXPECT_NEAR(chosen[kLauncher] / double(kDraws), 0.75, 0.03);
}

// No weapon can be chosen: every one owned, or every locked one weighs nothing. The card is hidden
// and nobody gets a card.
TEST_F(WeaponCardsShopTest, WithNothingToChooseTheRewardCardIsHidden) {
    struct Case {
        const char* what;
        bool ownAll;
    };
    for (const Case c : {Case{"all owned", true}, Case{"all weights 0", false}}) {
        SCOPED_TRACE(c.what);
        for (int slot : {kMachineGun, kLauncher}) {
            Data(slot)->RandomUnlockChance = c.ownAll ? 0.5f : 0.0f;
            Save(slot, c.ownAll ? Data(slot)->CardsToUnlockCount : 0, c.ownAll);
        }
        Build();
        for (int i = 0; i < 20; ++i) rig.cards->UnlockRandomCard(*rig.rewardCard);
        EXPECT_FALSE(rig.rewardCard->gameObject().activeSelf());
        EXPECT_EQ(Cards(kMachineGun), c.ownAll ? 3 : 0);
        EXPECT_EQ(Cards(kLauncher), c.ownAll ? 5 : 0);
        EXPECT_EQ(rig.rewardText("Cards").text(), "");
        run.world.scene.DestroyImmediate(*rig.root);
    }
}

}  // namespace
}  // namespace rb
