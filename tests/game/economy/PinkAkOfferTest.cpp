/*
 * Drives the pink rifle offer with button taps and simulated frames, then checks the money, the
 * panel, the time scale and the rifle that result. A test usually calls Start, then Open, then
 * taps to buy or to dismiss. Start hooks the offer's events to purchases and windows, which the
 * checks compare with the expected order. A test that builds a second rig destroys the old root
 * first, so two offers never share the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/core/FieldWiring.h"
#include "tests/support/HandsRig.h"

namespace rb {
namespace {

using test::kRifle;

class PinkAkOfferTest : public test::HandsTest {
protected:
    // The rig as a level starts it: the offer reads the level and money a frame after its start.
    void Start(int playerLevel, int money) {
        SetPlayerLevel(playerLevel);
        run.SetMoney(money);
        Build();
        run.world.Frame();
        // Added after the first frame, so events raised while the offer starts are not recorded.
        rig.pink->OnPurchasePinkAk.Add(this, [this] { ++purchases; });
        rig.pink->OnOpenShopWindow.Add(this, [this] { windows.push_back("open"); });
        rig.pink->OnCloseShopWindow.Add(this, [this] { windows.push_back("close"); });
    }
    void Open() {
        run.Tap(rig.pink->enableShopButton());
        run.world.RunFor(0.5f);
    }
    // Visibility is read from the x scale: 1 is shown, 0 is hidden.
    float OpenButtonScale() const { return rig.pink->enableShopButton().transform().localScale().x; }
    float TimeScale() const { return run.world.scene.time().timeScale; }

    int purchases = 0;
    std::vector<std::string> windows;
};

TEST_F(PinkAkOfferTest, TheOfferIsOnEvenLevelsOnly) {
    struct Case {
        int level;
        float scale;
    };
    // Odd levels 1 and 3 must end at scale 0, even levels 2 and 4 at scale 1.
    for (const Case c : {Case{1, 0.0f}, Case{2, 1.0f}, Case{3, 0.0f}, Case{4, 1.0f}}) {
        SetPlayerLevel(c.level);
        Build();
        // Without this, a button that already had the expected scale would pass even if the offer
        // never touched it.
        rig.pink->enableShopButton().transform().SetLocalScale(Vector3(0.5f));  // neither, before the offer starts
        run.world.Frame();
        EXPECT_FLOAT_EQ(OpenButtonScale(), c.scale) << "level " << c.level;
        run.world.scene.DestroyImmediate(*rig.root);
    }
}

TEST_F(PinkAkOfferTest, ThePanelShowsThePinkRifleAndItsPrice) {
    struct Case {
        int price;
        const char* text;
    };
    // 1000 is still printed in full while 25000 becomes 25K, so a four-digit price must not be
    // shortened to 1K.
    for (const Case c : {Case{1000, "$1000 BUY"}, Case{25000, "$25K BUY"}, Case{999, "$999 BUY"}}) {
        SetPlayerLevel(2);
        Build();
        test::SetValue(*rig.pink, "_prise", c.price);  // before the offer's first frame
        EXPECT_EQ(rig.pink->priceView().text(), "") << "nothing before its start";
        run.world.Frame();
        EXPECT_EQ(rig.pink->priceView().text(), c.text);
        EXPECT_EQ(rig.pinkText("Damage").text(), "25");
        EXPECT_EQ(rig.pinkText("Speed").text(), "12");
        EXPECT_EQ(rig.pinkText("Capacity").text(), "40");
        run.world.scene.DestroyImmediate(*rig.root);
    }
}

TEST_F(PinkAkOfferTest, OneCoinShortTheBuyButtonDoesNothing) {
    Start(2, 999);
    Open();
    EXPECT_EQ(windows, std::vector<std::string>{"open"});
    // An open panel stops game time; the same check after the tap shows that it stays stopped.
    EXPECT_EQ(TimeScale(), 0.0f);
    EXPECT_FALSE(rig.pink->buyWeaponButton().interactable());
    // The tap lands on a button that is not interactable, so balance, purchase count and panel
    // must all stay as they are.
    run.Tap(rig.pink->buyWeaponButton());
    EXPECT_EQ(run.Money(), 999);
    EXPECT_EQ(purchases, 0);
    EXPECT_FALSE(rig.pink->isBought());
    EXPECT_EQ(TimeScale(), 0.0f) << "still open";
}

// Buying spends it all, tells the hands, closes the panel (the game runs again), hides the offer
// for good and records the funnel step.
TEST_F(PinkAkOfferTest, BuyingWithJustEnough) {
    // 1000 equals the price, so this is the smallest balance that can buy, and it leaves exactly
    // 0.
    Start(2, 1000);
    Open();
    EXPECT_TRUE(rig.pink->buyWeaponButton().interactable());
    run.Tap(rig.pink->buyWeaponButton());
    EXPECT_EQ(run.Money(), 0);
    // The default of -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(run.store.GetInt("IntDataValue Money", -1), 0);
    EXPECT_EQ(purchases, 1);
    EXPECT_EQ(windows, (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(rig.pink->canvasGroup().blocksRaycasts());
    EXPECT_FLOAT_EQ(OpenButtonScale(), 0.0f) << "hidden at once";
    // Closing without a purchase brings the button back within half a second, so a full second
    // proves that a purchase prevents that.
    run.world.RunFor(1.0f);
    EXPECT_FLOAT_EQ(OpenButtonScale(), 0.0f) << "and it stays hidden";
    EXPECT_EQ(run.FunnelSteps(), std::vector<std::string>{"BuyPinkAk"});
    // A handler left on the touch event would keep reacting to touches after the panel has closed.
    EXPECT_EQ(rig.drag->OnTouchBegan.HandlerCount(), 0);

    // However it is reached again, the rifle is not sold twice.
    ResourceHandler::AddResource(Enums::ResourceType::Money, 5000, true, Vector3(0.0f));
    // The purchase hid the button, so it is forced back into view. With 5000 in the balance, lack
    // of money cannot be what disables the buy button.
    rig.pink->enableShopButton().Show(true);
    Open();
    EXPECT_FALSE(rig.pink->buyWeaponButton().interactable());
}

// Nothing of the purchase is kept: the next level's offer is fresh and its rifle is the plain one.
TEST_F(PinkAkOfferTest, TheNextLevelStartsWithTheNormalRifle) {
    Start(2, 1000);
    Open();
    run.Tap(rig.pink->buyWeaponButton());
    run.world.RunFor(1.0f);
    // If the pink data were not in place here, finding the plain rifle after the rebuild would
    // prove nothing.
    ASSERT_EQ(rig.weapon(kRifle)._bulletData, Asset("run_PinkRifle"));
    run.world.scene.DestroyImmediate(*rig.root);

    // Build is called without Start, so level 2 and the emptied balance carry over and the offer
    // shows again.
    Build();
    run.world.Frame();
    EXPECT_FALSE(rig.pink->isBought());
    EXPECT_FLOAT_EQ(OpenButtonScale(), 1.0f);
    EXPECT_EQ(rig.weapon(kRifle)._bulletData, Data(kRifle));
    EXPECT_EQ(rig.rifleBody().mesh()->name(), "box");
}

TEST_F(PinkAkOfferTest, ATouchOnTheFreeScreenClosesThePanel) {
    // With no money a purchase is impossible, so the close event can only come from the touch.
    Start(2, 0);
    Open();
    run.TapAt({1700.0f, 800.0f});
    EXPECT_EQ(windows, (std::vector<std::string>{"open", "close"}));
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(rig.drag->OnTouchBegan.HandlerCount(), 0);
    // The event and the time scale change at once, while the fade and the returning button need
    // frames to finish.
    run.world.RunFor(0.5f);
    EXPECT_FLOAT_EQ(rig.pink->canvasGroup().alpha(), 0.0f);
    EXPECT_FLOAT_EQ(OpenButtonScale(), 1.0f) << "shown again after closing without a purchase";
}

}  // namespace
}  // namespace rb
