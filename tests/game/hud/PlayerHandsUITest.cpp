/*
 * Exercises the weapon bar, which has a button for each weapon slot with icons, an ammunition
 * label and a press that reports a bullet type. A test marks extra weapons as owned before Build,
 * since the buttons take their availability from that flag when the bar starts. It then taps
 * buttons, calls the bar or raises a weapon's ammunition event, and compares the labels, the
 * marked buttons and the selections that ListenToBar recorded.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/HandsRig.h"

namespace rb {
namespace {

using test::kLauncher;
using test::kMachineGun;
using test::kRifle;

class PlayerHandsUITest : public test::HandsTest {
protected:
    // Reports are appended in order, so comparing with a list of one entry also catches a press
    // that is reported twice.
    void ListenToBar() {
        rig.bar->OnWeaponSelected.Add(this, [this](BulletType type) { selected.push_back(type); });
    }
    // Which buttons show their active icon and highlight.
    std::vector<int> Marked() const {
        // The disabled icon has to be the opposite of the active one and the highlight has to
        // match it, so a button switched only halfway fails here whatever list the caller expects.
        std::vector<int> marked;
        for (int i = 0; i < 3; ++i) {
            const PlayerHandsUIElement& b = rig.button(i);
            const bool active = b.weaponActiveIcon().gameObject().activeSelf();
            EXPECT_EQ(b.weaponDisabledIcon().gameObject().activeSelf(), !active) << "button " << i;
            EXPECT_EQ(b.weaponActiveBG().gameObject().activeSelf(), active) << "button " << i;
            if (active) marked.push_back(i);
        }
        return marked;
    }
    std::vector<BulletType> selected;
};

TEST_F(PlayerHandsUITest, TheAmmunitionText) {
    Build();
    PlayerHandsUIElement& element = rig.button(kRifle);
    // The label's colour is read before any count is set, so the cases compare with the colour it
    // was built with.
    const Color white = element.bulletsView().color();
    struct Case {
        int clip, reserve;
        bool infinite;
        const char* text;
        bool red;
    };
    // In order: once both reach 0 the label is red for good.
    for (const Case c :
         {Case{12, 60, false, "12/60", false}, Case{30, 0, true, "30/", false}, Case{0, 0, true, "0/", false},
          Case{-3, 0, true, "-3/", false}, Case{0, 5, false, "0/5", false}, Case{0, 0, false, "0/0", true},
          Case{5, 5, false, "5/5", true}}) {
        // An infinite reserve leaves out the number after the slash and keeps an empty clip from
        // counting as out of ammunition: 0 and 0 gives "0/" in the normal colour, while the same
        // counts with a finite reserve give a red "0/0". The closing 5/5 shows that the red stays
        // after a refill.
        element.SetBulletsCount(c.clip, c.reserve, c.infinite);
        EXPECT_EQ(element.bulletsView().text(), c.text);
        EXPECT_EQ(element.bulletsView().color(), c.red ? PlayerHandsUIElement::kEmptyColor : white) << c.text;
    }
}

TEST_F(PlayerHandsUITest, EachButtonStartsWithItsWeaponsIconsAndFullAmmunition) {
    Own(kMachineGun);
    Build();
    // The launcher is not owned here, yet its icons and label are filled in like the others, so a
    // later unlock has only to make the button available.
    for (int slot : {kRifle, kMachineGun, kLauncher}) {
        SCOPED_TRACE(test::kWeaponAssets[slot]);
        EXPECT_EQ(rig.button(slot).weaponActiveIcon().sprite(), Data(slot)->WeaponActiveImage);
        EXPECT_EQ(rig.button(slot).weaponDisabledIcon().sprite(), Data(slot)->WeaponDisabledImage);
    }
    EXPECT_EQ(rig.button(kRifle).bulletsView().text(), "30/60");
    EXPECT_EQ(rig.button(kMachineGun).bulletsView().text(), "50/100");
    EXPECT_EQ(rig.button(kLauncher).bulletsView().text(), "1/5");
}

// Ownership comes from the saved flag at the start and at each refresh: an unowned weapon's button
// is hidden and takes no press, even when the scene shows it and after the bar's lock is lifted.
TEST_F(PlayerHandsUITest, OnlyOwnedWeaponsHaveAPressableButton) {
    Build();
    ListenToBar();
    MyButton& launcher = rig.button(kLauncher).button();
    EXPECT_FALSE(launcher.gameObject().activeSelf());
    EXPECT_FALSE(launcher.interactable());

    launcher.gameObject().SetActive(true);  // shown by the scene
    rig.bar->SetButtonUnavailableToPress();
    rig.bar->SetButtonAvailableToPress();
    run.world.Frame();
    run.Tap(launcher);
    EXPECT_TRUE(selected.empty());
    // Build alone marks no button, not even the rifle's; a mark needs a press or a call to
    // ActivateSelectedWeaponButton.
    EXPECT_EQ(Marked(), std::vector<int>{}) << "nothing marked";

    // Exactly the required number of cards is enough to unlock the weapon. The refresh after it
    // brings the new ownership to a bar that is already built.
    Data(kLauncher)->AddCard(Data(kLauncher)->CardsToUnlockCount);
    ASSERT_TRUE(Data(kLauncher)->IsWeaponUnlocked());
    rig.bar->RefreshAvailability(rig.manager->playerHandsList());
    EXPECT_TRUE(launcher.gameObject().activeSelf());
    EXPECT_TRUE(launcher.interactable());
    run.Tap(launcher);
    EXPECT_EQ(selected, std::vector<BulletType>{BulletType::Explosive});
}

TEST_F(PlayerHandsUITest, APressMarksItsButtonAndReportsItsWeapon) {
    Own(kMachineGun);
    Build();
    ListenToBar();
    run.Tap(rig.button(kMachineGun).button());
    EXPECT_EQ(selected, std::vector<BulletType>{BulletType::MachineGun});
    EXPECT_EQ(Marked(), std::vector<int>{kMachineGun});
}

TEST_F(PlayerHandsUITest, MarkingFromOutsideRaisesNothing) {
    Own(kMachineGun);
    Build();
    ListenToBar();
    rig.bar->ActivateSelectedWeaponButton(BulletType::MachineGun);
    EXPECT_EQ(Marked(), std::vector<int>{kMachineGun});
    // Marking the rifle has to clear the machine gun's mark too. As neither call raises
    // OnWeaponSelected, code that has switched the weapon can update the bar without being told of
    // a selection in return.
    rig.bar->ActivateSelectedWeaponButton(BulletType::Rifle);
    EXPECT_EQ(Marked(), std::vector<int>{kRifle});
    EXPECT_TRUE(selected.empty());
}

TEST_F(PlayerHandsUITest, ALockedBarChangesNothing) {
    Own(kMachineGun);
    Build();
    ListenToBar();
    // A mark is placed before locking so that an unchanged bar can be told from one whose marks
    // were cleared.
    rig.bar->ActivateSelectedWeaponButton(BulletType::Rifle);
    rig.bar->SetButtonUnavailableToPress();
    run.Tap(rig.button(kMachineGun).button());
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(Marked(), std::vector<int>{kRifle});
    EXPECT_TRUE(run.haptics.played.empty()) << "an ignored press gives no tick";

    rig.bar->SetButtonAvailableToPress();
    run.Tap(rig.button(kMachineGun).button());
    // A single entry shows that the press made during the lock was dropped, not kept and delivered
    // once the bar was unlocked.
    EXPECT_EQ(selected, std::vector<BulletType>{BulletType::MachineGun});
}

// Every button follows its own weapon's ammunition, whichever weapon is in hand.
TEST_F(PlayerHandsUITest, EachButtonHearsItsOwnWeapon) {
    Own(kMachineGun);
    Build();
    // The event is raised by hand, without a shot. Its reserve of 60 differs from the machine
    // gun's starting 100, so the label must come from the values the event carries.
    rig.weapon(kMachineGun).OnChangeBulletAmount.Raise(12, 60, false);
    EXPECT_EQ(rig.button(kMachineGun).bulletsView().text(), "12/60");
    EXPECT_EQ(rig.button(kRifle).bulletsView().text(), "30/60");
    EXPECT_EQ(rig.button(kLauncher).bulletsView().text(), "1/5");
}

// A bar taken away stops hearing the weapons: a later shot does not reach its labels.
TEST_F(PlayerHandsUITest, ADisabledBarLetsGoOfTheWeapons) {
    Build();
    rig.bar->SetEnabled(false);
    rig.weapon(kRifle).OnChangeBulletAmount.Raise(3, 60, false);
    // A bar still subscribed would show "3/60" here.
    EXPECT_EQ(rig.button(kRifle).bulletsView().text(), "30/60");
}

}  // namespace
}  // namespace rb
