#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/Time.h"
#include "tests/support/HandsRig.h"

namespace rb {
namespace {

using test::kLauncher;
using test::kMachineGun;
using test::kRifle;

class WeaponShopUITest : public test::HandsTest {
protected:
    void Open() {
        run.Tap(rig.shop->enableShopButton());
        run.world.RunFor(0.5f);
    }
    void ListenToWindow() {
        rig.shop->OnOpenShopWindow.Add(this, [this] { windows.push_back("open"); });
        rig.shop->OnCloseShopWindow.Add(this, [this] { windows.push_back("close"); });
    }
    float TimeScale() const { return run.world.scene.time().timeScale; }
    int TouchHandlers() const { return rig.drag->OnTouchBegan.HandlerCount(); }
    static bool Shown(const Component& c) { return c.gameObject().activeSelf(); }

    // A spot of the screen no UI element covers.
    static constexpr Vector2 kFreeScreen{1700.0f, 800.0f};
    std::vector<std::string> windows;
};

TEST_F(WeaponShopUITest, RowsShowTheDisplayStatisticsNotTheRealOnes) {
    Build();
    WeaponShopUIElement& row = rig.row(kMachineGun);
    EXPECT_EQ(row.weaponName().text(), "MachineGun");
    EXPECT_EQ(row.weaponDamage().text(), "7");
    EXPECT_EQ(row.weaponSpeed().text(), "15") << "FakeSpeed, not the delay 0.06";
    EXPECT_EQ(row.weaponCapacity().text(), "50");
    EXPECT_EQ(row.weaponOutline().sprite(), Data(kMachineGun)->WeaponOutlineImage);
    EXPECT_EQ(row.fillCardAmountWeapon().sprite(), Data(kMachineGun)->WeaponActiveImage);
    EXPECT_EQ(rig.row(kLauncher).weaponDamage().text(), "50") << "FakeDamage, not 20";
}

// Price labels through the short money string, the card count and its share.
TEST_F(WeaponShopUITest, ARowShowsPriceAndCardProgress) {
    Data(kLauncher)->StartCost = 12500;
    Data(kLauncher)->CostPerLevel = 0;
    Save(kMachineGun, 1, false);
    Save(kLauncher, 2, false);
    Build();
    EXPECT_EQ(rig.row(kMachineGun).currentCardCost().text(), "200 $");
    EXPECT_EQ(rig.row(kMachineGun).currentCardAmount().text(), "1 / 3");
    EXPECT_EQ(rig.row(kLauncher).currentCardCost().text(), "12K $");
    EXPECT_EQ(rig.row(kLauncher).currentCardAmount().text(), "2 / 5");
    EXPECT_FLOAT_EQ(rig.row(kLauncher).fillCardAmountWeapon().fillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(rig.row(kLauncher).fillCardAmountBG().fillAmount(), 0.4f);
}

// A weapon that needs no cards would divide by zero; its bar shows full.
TEST_F(WeaponShopUITest, AWeaponThatNeedsNoCardsShowsAFullBar) {
    Data(kLauncher)->CardsToUnlockCount = 0;
    Build();
    EXPECT_EQ(rig.row(kLauncher).currentCardAmount().text(), "0 / 0");
    EXPECT_FLOAT_EQ(rig.row(kLauncher).fillCardAmountWeapon().fillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(rig.row(kLauncher).fillCardAmountBG().fillAmount(), 1.0f);
}

// 149 against a price of 150: covered, unpressable, no badges. One more coin turns the row and the
// open button's badge on without reopening the shop; then the buy goes through.
TEST_F(WeaponShopUITest, OneCoinShortThenEnough) {
    Data(kLauncher)->StartCost = 1000000;  // only the machine gun is within reach
    run.SetMoney(149);
    Build();
    Open();
    WeaponShopUIElement& row = rig.row(kMachineGun);
    EXPECT_EQ(row.currentCardCost().text(), "150 $");
    EXPECT_TRUE(Shown(row.buttonDisableImage()));
    EXPECT_FALSE(row.notificationImage().gameObject().activeSelf());
    EXPECT_FALSE(rig.shop->notificationImage().activeSelf());
    run.Tap(row.buyButton());
    EXPECT_EQ(run.Money(), 149);
    EXPECT_EQ(Data(kMachineGun)->CurrentUnlockedCardsAmount().Value(), 0);

    ResourceHandler::AddResource(Enums::ResourceType::Money, 1, true, Vector3(0.0f));
    EXPECT_FALSE(Shown(row.buttonDisableImage()));
    EXPECT_TRUE(row.notificationImage().gameObject().activeSelf());
    EXPECT_TRUE(row.buyButton().interactable());
    EXPECT_TRUE(rig.shop->notificationImage().activeSelf());

    run.Tap(row.buyButton());
    EXPECT_EQ(run.Money(), 0);
    EXPECT_EQ(Data(kMachineGun)->CurrentUnlockedCardsAmount().Value(), 1);
    EXPECT_EQ(row.currentCardCost().text(), "200 $") << "redrawn after the buy";
    EXPECT_EQ(row.currentCardAmount().text(), "1 / 3");
    EXPECT_TRUE(Shown(row.buttonDisableImage()));
    EXPECT_FALSE(rig.shop->notificationImage().activeSelf());
}

// Owned rows read "Unlocked", without a card count, and take no press; the last card bought turns
// its row so at once, with one unlock.
TEST_F(WeaponShopUITest, TheLastCardTurnsTheRowIntoTheOwnedView) {
    Save(kMachineGun, 2, false);
    run.SetMoney(1000);
    Build();
    EXPECT_EQ(rig.row(kRifle).currentCardCost().text(), "Unlocked");
    EXPECT_FALSE(Shown(rig.row(kRifle).currentCardAmount()));
    Open();
    WeaponShopUIElement& row = rig.row(kMachineGun);
    run.Tap(row.buyButton());
    EXPECT_EQ(row.currentCardCost().text(), "Unlocked");
    EXPECT_FALSE(Shown(row.currentCardAmount()));
    EXPECT_TRUE(Shown(row.unlockedWeaponBG()));
    EXPECT_FALSE(Shown(row.lockedWeaponBG()));
    EXPECT_FALSE(row.buyButton().interactable());
    EXPECT_EQ(run.Money(), 750);
    run.Tap(row.buyButton());
    EXPECT_EQ(run.Money(), 750) << "an owned weapon sells no more cards";
    EXPECT_EQ(run.FunnelSteps(), std::vector<std::string>{"Unlock_MachineGun"});
}

// Open: the event, the pause, the touch handler, the panel fading in on unscaled time. Closed by
// its button or by a touch on the free screen: the handler goes, the game runs again. Any number
// of times leaves no handler behind; a touch while closed does nothing.
TEST_F(WeaponShopUITest, OpeningAndClosingLeavesNoTouchHandler) {
    Build();
    ListenToWindow();
    const int before = TouchHandlers();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        run.Tap(rig.shop->enableShopButton());
        EXPECT_EQ(TimeScale(), 0.0f);
        EXPECT_EQ(TouchHandlers(), before + 1);
        EXPECT_TRUE(rig.shop->canvasGroup().blocksRaycasts());
        run.world.RunFor(0.2f);
        const float midway = rig.shop->canvasGroup().alpha();
        EXPECT_GT(midway, 0.0f);
        EXPECT_LT(midway, 1.0f) << "fading in while paused";
        run.world.RunFor(0.3f);
        EXPECT_FLOAT_EQ(rig.shop->canvasGroup().alpha(), 1.0f);

        if (round % 2 == 0)
            run.Tap(rig.shop->closeShopButton());
        else
            run.TapAt(kFreeScreen);
        EXPECT_EQ(TimeScale(), 1.0f);
        EXPECT_EQ(TouchHandlers(), before);
        EXPECT_FALSE(rig.shop->canvasGroup().blocksRaycasts());
        run.world.RunFor(0.5f);
        EXPECT_FLOAT_EQ(rig.shop->canvasGroup().alpha(), 0.0f);
        EXPECT_FLOAT_EQ(rig.shop->enableShopButton().transform().localScale().x, 1.0f) << "the open button is back";
    }
    EXPECT_EQ(windows, (std::vector<std::string>{"open", "close", "open", "close", "open", "close"}));
    run.TapAt(kFreeScreen);
    EXPECT_EQ(windows.size(), 6u) << "a closed shop does not hear touches";
}

// A press on the panel itself does not count as a touch on the free screen.
TEST_F(WeaponShopUITest, APressOnTheOpenPanelKeepsItOpen) {
    Build();
    ListenToWindow();
    Open();
    run.Tap(rig.row(kLauncher).buyButton());
    EXPECT_EQ(windows, std::vector<std::string>{"open"});
    EXPECT_EQ(TimeScale(), 0.0f);
}

// The row badge bounces to 1.25 over 0.55 s and back, on unscaled time (the shop is open over a
// paused game); the open button's gun bounces to 0.8 over 0.7 s on game time.
TEST_F(WeaponShopUITest, BadgesBounceTheGunOnGameTimeTheRowsOnUnscaledTime) {
    Data(kLauncher)->StartCost = 1000000;
    run.SetMoney(500);
    Build();
    Transform& gun = rig.shop->gunIcon();
    run.world.RunFor(0.7f);
    EXPECT_NEAR(gun.localScale().x, 0.8f, 0.02f) << "down to 0.8 at 0.7 s";
    run.world.RunFor(0.7f);
    EXPECT_NEAR(gun.localScale().x, 1.0f, 0.02f) << "and back";

    Open();  // paused from here on
    const float gunWhenPaused = gun.localScale().x;
    Transform& badge = rig.row(kMachineGun).notificationImage();
    ASSERT_TRUE(badge.gameObject().activeSelf());
    float biggest = 0.0f, smallest = 10.0f;
    for (int i = 0; i < 90; ++i) {
        run.world.Frame();
        biggest = std::max(biggest, badge.localScale().x);
        smallest = std::min(smallest, badge.localScale().x);
    }
    EXPECT_NEAR(biggest, 1.25f, 0.02f);
    EXPECT_LT(smallest, 1.1f) << "back down again";
    EXPECT_FLOAT_EQ(gun.localScale().x, gunWhenPaused) << "the gun waits for the game";
    EXPECT_FALSE(rig.row(kLauncher).notificationImage().gameObject().activeSelf()) << "no badge out of reach";
}

}  // namespace
}  // namespace rb
