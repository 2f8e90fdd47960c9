#include <gtest/gtest.h>

#include "tests/support/HandsRig.h"

namespace rb {
namespace {

using test::kLauncher;
using test::kMachineGun;
using test::kRifle;

class HandsSwitchTest : public test::HandsTest {
protected:
    float Drop(int slot) const {
        const PlayerHands& h = *rig.hands[slot];
        return h.originalHandsPosition().y - h.transform().localPosition().y;
    }
    double Now() const { return run.world.scene.time().unscaledTime; }
    void RunUntil(double at) {
        while (Now() + 1e-6 < at) run.world.Frame();
    }
};

TEST_F(HandsSwitchTest, PickingTheWeaponInHandDoesNothing) {
    Build();
    int selected = 0;
    rig.bar->OnWeaponSelected.Add(this, [&selected](BulletType) { ++selected; });
    run.Tap(rig.button(kRifle).button());
    EXPECT_EQ(selected, 1) << "the bar reports the press";
    EXPECT_FALSE(rig.manager->IsChangeWeapon());
    run.world.RunFor(1.0f);
    EXPECT_EQ(&rig.manager->CurrentHands(), rig.hands[kRifle]);
    EXPECT_TRUE(rig.hands[kRifle]->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Drop(kRifle), 0.0f) << "the rifle never went down";
    EXPECT_TRUE(rig.button(kRifle).button().interactable()) << "the bar was never locked";
}

// The bar's press lowers the rifle over 0.45 s and raises the machine gun over 0.35 s, by game
// frames; the switch flag, the bar lock and "exactly the hands in hand are active" hold throughout.
TEST_F(HandsSwitchTest, ASwitchLowersOverPoint45AndRaisesOverPoint35) {
    Own(kMachineGun);
    Build();
    run.Tap(rig.button(kMachineGun).button());
    const double start = Now() - 1.0 / 60.0;  // the press landed in the tap's last frame
    ASSERT_TRUE(rig.manager->IsChangeWeapon());

    struct Case {
        double at;
        bool rifleUp, gunUp;
        float rifleDropMin, gunDropMin;
    };
    for (const Case c : {Case{0.20, true, false, 0.12f, 0.0f}, Case{0.40, true, false, 0.29f, 0.0f},
                         Case{0.50, false, true, 0.0f, 0.15f}, Case{0.70, false, true, 0.0f, 0.01f}}) {
        RunUntil(start + c.at);
        SCOPED_TRACE(testing::Message() << "at " << c.at << " s");
        EXPECT_TRUE(rig.manager->IsChangeWeapon());
        EXPECT_FALSE(rig.button(kRifle).button().interactable()) << "locked while switching";
        EXPECT_EQ(rig.hands[kRifle]->gameObject().activeSelf(), c.rifleUp);
        EXPECT_EQ(rig.hands[kMachineGun]->gameObject().activeSelf(), c.gunUp);
        EXPECT_EQ(rig.ActiveHandsCount(), 1);
        if (c.rifleUp) {
            EXPECT_GE(Drop(kRifle), c.rifleDropMin);
        }
        if (c.gunUp) {
            EXPECT_GE(Drop(kMachineGun), c.gunDropMin);
        }
    }
    RunUntilSwitched();
    EXPECT_NEAR(Now() - start, 0.80, 2.5 / 60.0);
    EXPECT_EQ(&rig.manager->CurrentHands(), rig.hands[kMachineGun]);
    EXPECT_FLOAT_EQ(Drop(kMachineGun), 0.0f) << "up at its rest pose";
    EXPECT_EQ(rig.ActiveHandsCount(), 1);
    EXPECT_TRUE(rig.button(kMachineGun).button().interactable()) << "unlocked at the end";
    EXPECT_EQ(rig.reloadButton->maxBulletAmount(), 50) << "the reload button measures the machine gun's clip";
}

// The switch waits for the reload in hand: the rifle stays up until it ends, then the usual 0.8 s.
TEST_F(HandsSwitchTest, ASwitchDuringAReloadWaitsForIt) {
    Own(kMachineGun);
    Build();
    ASSERT_TRUE(FireOnce());
    rig.weapon(kRifle).ManualReload();  // the player's reload state does this on an empty clip
    const double start = Now();
    run.Tap(rig.button(kMachineGun).button());
    EXPECT_TRUE(rig.manager->IsChangeWeapon()) << "the switch has begun: it is waiting";

    RunUntil(start + 0.9);
    EXPECT_TRUE(rig.weapon(kRifle).IsReloading());
    EXPECT_TRUE(rig.manager->IsChangeWeapon());
    EXPECT_TRUE(rig.hands[kRifle]->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Drop(kRifle), 0.0f) << "not lowered while the reload runs";
    EXPECT_EQ(rig.weapon(kRifle).bulletsBeforeReload(), 29);

    RunUntilSwitched();
    EXPECT_NEAR(Now() - start, 1.0 + 0.8, 3.5 / 60.0);
    EXPECT_EQ(rig.weapon(kRifle).bulletsBeforeReload(), 30) << "the reload finished before the rifle went down";
    EXPECT_EQ(&rig.manager->CurrentHands(), rig.hands[kMachineGun]);
}

// A weapon's very last bullet marks the rifle in the bar and brings the rifle up, unless the rifle is
// the weapon that ran out.
TEST_F(HandsSwitchTest, TheLastBulletSwitchesToTheRifle) {
    // The launcher: one shell in the clip, nothing in reserve.
    Own(kLauncher);
    Data(kLauncher)->BulletsForOneLevel = 0;
    Build();
    run.Tap(rig.button(kLauncher).button());
    RunUntilSwitched();
    ASSERT_EQ(&rig.manager->CurrentHands(), rig.hands[kLauncher]);
    ASSERT_TRUE(FireOnce());
    EXPECT_TRUE(rig.weapon(kLauncher).NoBullets());
    EXPECT_TRUE(rig.manager->IsChangeWeapon()) << "out of bullets: back to the rifle";
    EXPECT_TRUE(rig.button(kRifle).weaponActiveIcon().gameObject().activeSelf()) << "the bar marks the rifle";
    EXPECT_FALSE(rig.button(kLauncher).weaponActiveIcon().gameObject().activeSelf());
    RunUntilSwitched();
    EXPECT_EQ(&rig.manager->CurrentHands(), rig.hands[kRifle]);
    EXPECT_EQ(rig.ActiveHandsCount(), 1);
}

TEST_F(HandsSwitchTest, TheRifleRunningOutStaysInHand) {
    Data(kRifle)->BulletsInOneClip = 1;
    Data(kRifle)->BulletsForOneLevel = 0;
    Build();
    ASSERT_TRUE(FireOnce());
    EXPECT_TRUE(rig.weapon(kRifle).NoBullets());
    EXPECT_FALSE(rig.manager->IsChangeWeapon());
    EXPECT_TRUE(rig.button(kRifle).weaponActiveIcon().gameObject().activeSelf()) << "marked all the same";
    run.world.RunFor(1.0f);
    EXPECT_EQ(&rig.manager->CurrentHands(), rig.hands[kRifle]);
    EXPECT_TRUE(rig.hands[kRifle]->gameObject().activeSelf());
}

// A launcher switched away within its delay between shots loses the wait that would have made it
// ready again; it must fire when it comes back.
TEST_F(HandsSwitchTest, AWeaponPutAwayWithinItsDelayComesBackReady) {
    Own(kLauncher);
    Data(kLauncher)->BulletsInOneClip = 3;  // a shot that leaves shells in the clip waits its delay, not a reload
    Build();
    run.Tap(rig.button(kLauncher).button());
    RunUntilSwitched();
    ASSERT_TRUE(FireOnce());
    ASSERT_TRUE(rig.weapon(kLauncher).IsWaitNextBullet());
    run.Tap(rig.button(kRifle).button());
    RunUntilSwitched();
    ASSERT_EQ(&rig.manager->CurrentHands(), rig.hands[kRifle]);
    run.world.RunFor(1.5f);  // far past the launcher's delay
    run.Tap(rig.button(kLauncher).button());
    RunUntilSwitched();
    ASSERT_EQ(&rig.manager->CurrentHands(), rig.hands[kLauncher]);
    EXPECT_FALSE(rig.weapon(kLauncher).IsWaitNextBullet());
    EXPECT_NE(rig.weapon(kLauncher).TryShoot(Vector3(0, 0, 40), false), nullptr) << "fires again";
}

// An unlock during a switch shows its button at once but does not start another switch; an unlock
// at rest selects the new weapon and brings it up.
TEST_F(HandsSwitchTest, AnUnlockRefreshesTheBarAndSwitchesOnlyWhenAtRest) {
    Own(kMachineGun);
    Save(kLauncher, 4, false);  // one card short of the launcher's five
    run.SetMoney(10000);
    Build();
    run.Tap(rig.button(kMachineGun).button());
    ASSERT_TRUE(rig.manager->IsChangeWeapon());
    rig.shop->OnButtonPressed.Raise(BulletType::Explosive);  // the shop's buy press, as its row raises it
    EXPECT_TRUE(Data(kLauncher)->IsUnlocked().Value());
    EXPECT_TRUE(rig.button(kLauncher).button().gameObject().activeSelf()) << "the new button shows during the switch";
    RunUntilSwitched();
    EXPECT_EQ(&rig.manager->CurrentHands(), rig.hands[kMachineGun]) << "no second switch";
    run.world.RunFor(1.0f);
    EXPECT_FALSE(rig.manager->IsChangeWeapon());
    EXPECT_EQ(&rig.manager->CurrentHands(), rig.hands[kMachineGun]);
}

TEST_F(HandsSwitchTest, AnUnlockAtRestSelectsAndBringsUpTheNewWeapon) {
    Save(kLauncher, 4, false);
    run.SetMoney(10000);
    Build();
    int selected = 0;
    rig.bar->OnWeaponSelected.Add(this, [&selected](BulletType) { ++selected; });
    rig.shop->OnButtonPressed.Raise(BulletType::Explosive);
    EXPECT_TRUE(rig.manager->IsChangeWeapon());
    EXPECT_TRUE(rig.button(kLauncher).weaponActiveIcon().gameObject().activeSelf());
    EXPECT_EQ(selected, 0) << "marked from outside: nothing raised";
    RunUntilSwitched();
    EXPECT_EQ(&rig.manager->CurrentHands(), rig.hands[kLauncher]);
}

// The pink rifle: icons turn pink before the hands go down, meshes, material and settings before
// they come up, the clip is refilled to the pink clip, and the reload button measures against it.
TEST_F(HandsSwitchTest, ThePinkRifleComesUpPinkEvenWithTheRifleInHand) {
    SetPlayerLevel(2);
    run.SetMoney(1000);
    Build();
    run.world.Frame();  // the offer's start
    const auto pink = Asset("run_PinkRifle");
    run.Tap(rig.pink->enableShopButton());
    run.world.RunFor(0.5f);
    run.Tap(rig.pink->buyWeaponButton());
    ASSERT_TRUE(rig.manager->IsChangeWeapon());
    EXPECT_EQ(rig.button(kRifle).weaponActiveIcon().sprite(), pink->WeaponActiveImage);
    EXPECT_EQ(rig.button(kRifle).weaponDisabledIcon().sprite(), pink->WeaponActiveImage);

    const double bought = Now();
    RunUntil(bought + 0.3);
    EXPECT_GT(Drop(kRifle), 0.15f) << "going down";
    EXPECT_NE(rig.rifleBody().mesh()->name(), "capsule") << "still the plain rifle while it goes down";
    RunUntil(bought + 0.55);
    ASSERT_TRUE(rig.hands[kRifle]->gameObject().activeSelf());
    EXPECT_GT(Drop(kRifle), 0.0f) << "coming up";
    EXPECT_EQ(rig.rifleBody().mesh()->name(), "capsule");
    EXPECT_EQ(rig.rifleAmmo().mesh()->name(), "sphere");
    EXPECT_EQ(rig.rifleBody().material().color(), Color(1.0f, 96 / 255.0f, 192 / 255.0f, 1.0f));
    EXPECT_EQ(rig.rifleAmmo().materialCount(), 1);
    EXPECT_EQ(rig.weapon(kRifle)._bulletData, pink);
    EXPECT_EQ(rig.weapon(kRifle).bulletsBeforeReload(), 40) << "the pink clip, full";
    EXPECT_EQ(rig.button(kRifle).bulletsView().text(), "40/60");

    RunUntilSwitched();
    EXPECT_EQ(&rig.manager->CurrentHands(), rig.hands[kRifle]);
    EXPECT_EQ(rig.reloadButton->maxBulletAmount(), 40);
    rig.weapon(kRifle).OnChangeBulletAmount.Raise(20, 60, false);
    EXPECT_FLOAT_EQ(rig.reloadFill().fillAmount(), 0.5f);
}

TEST_F(HandsSwitchTest, BuyingThePinkRifleDuringASwitchLeavesTheHandsAlone) {
    Own(kMachineGun);
    SetPlayerLevel(2);
    run.SetMoney(1000);
    Build();
    run.world.Frame();
    run.Tap(rig.button(kMachineGun).button());
    ASSERT_TRUE(rig.manager->IsChangeWeapon());
    run.Tap(rig.pink->enableShopButton());  // the open panel pauses the switch
    run.world.RunFor(0.5f);
    run.Tap(rig.pink->buyWeaponButton());
    EXPECT_EQ(run.Money(), 0) << "bought";
    RunUntilSwitched();
    EXPECT_EQ(&rig.manager->CurrentHands(), rig.hands[kMachineGun]);
    run.world.RunFor(1.0f);
    EXPECT_EQ(&rig.manager->CurrentHands(), rig.hands[kMachineGun]) << "no pink switch afterwards";
    EXPECT_NE(rig.rifleBody().mesh()->name(), "capsule");
    EXPECT_EQ(rig.weapon(kRifle)._bulletData, Data(kRifle));
    EXPECT_EQ(rig.button(kRifle).weaponActiveIcon().sprite(), Data(kRifle)->WeaponActiveImage);
}

TEST_F(HandsSwitchTest, LoweringTheHandsPutsThemAway) {
    Build();
    rig.manager->LowerHands();
    run.world.RunFor(0.2f);
    EXPECT_TRUE(rig.hands[kRifle]->gameObject().activeSelf());
    EXPECT_GT(Drop(kRifle), 0.15f);
    run.world.RunFor(0.25f);
    EXPECT_FALSE(rig.hands[kRifle]->gameObject().activeSelf());
    EXPECT_NEAR(Drop(kRifle), PlayerHands::kLowerDepth, 1e-4f);
}

}  // namespace
}  // namespace rb
