/*
 * Checks a hit points bar whose image is filled to the share of the maximum left, and whose
 * container object is what gets shown and hidden. The fixture wires the view on a template and
 * then works on an instance of it, so the tests also rely on both references being carried over to
 * the copy's own children. Init sets the maximum before hit points are given; results are read
 * from the fill amount and the container's active flag. Animated changes advance only as RunFor
 * moves the world's time.
 */
#include "game/hud/HitPointsView.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/AnimationEvents.h"
#include "engine/ui/Image.h"
#include "tests/game/core/FieldWiring.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

// A bar as a level places it: the view on the bar's root, the container below it, the filled
// image inside the container.
struct HitPointsViewTest : ::testing::Test {
    test::TestWorld world;
    HitPointsView* view = nullptr;
    GameObject* base = nullptr;
    Image* fill = nullptr;

    // The references are set before Instantiate so that the copy receives them. The pointers the
    // tests use are then looked up in the copy, because the template's own container and image are
    // different objects from the ones the copied view drives.
    void SetUp() override {
        GameObject& root = world.scene.CreateTemplate("HpBar");
        auto& v = root.AddComponent<HitPointsView>();
        GameObject& b = world.scene.CreateGameObject("Base", &root.transform());
        auto& image = world.scene.CreateGameObject("Fill", &b.transform()).AddComponent<Image>();
        image.SetType(ImageType::Filled);
        test::SetRef(v, "_fillImage", image);
        test::SetRef(v, "_hpBarBase", b);
        GameObject& copy = world.scene.Instantiate(root);
        view = copy.GetComponent<HitPointsView>();
        base = &copy.transform().Find("Base")->gameObject();
        fill = copy.GetComponentInChildren<Image>(true);
    }
};

TEST_F(HitPointsViewTest, InitFillsTheBarAndHidesIt) {
    // Showing the bar and lowering its fill first gives Init something to undo; on an untouched
    // bar the checks could pass without Init doing anything.
    view->Show();
    fill->SetFillAmount(0.3f);
    view->Init(100);
    EXPECT_EQ(fill->fillAmount(), 1.0f);
    EXPECT_FALSE(view->isShown());
    EXPECT_FALSE(base->activeSelf());
}

TEST_F(HitPointsViewTest, SettingTheValueFillsAHiddenBarWithoutShowingIt) {
    view->Init(100);
    view->SetHpValue(25);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
    EXPECT_FALSE(base->activeSelf());
    view->Show();
    EXPECT_TRUE(base->activeSelf());
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);
}

TEST_F(HitPointsViewTest, FillsAreTheShareOfTheMaximumKeptWithinTheBar) {
    struct Case {
        int maxHp, hp;
        float fill;
    };
    // A share of 150/100 is held to 1 and one of -10/100 to 0. The 1 of 3 case needs a floating
    // point division, since an integer one would give 0.
    for (Case c : {Case{100, 100, 1.0f}, Case{100, 50, 0.5f}, Case{100, 1, 0.01f}, Case{100, 0, 0.0f},
                   Case{100, -10, 0.0f}, Case{100, 150, 1.0f}, Case{3, 1, 1.0f / 3.0f}}) {
        view->Init(c.maxHp);
        view->SetHpValue(c.hp);
        EXPECT_FLOAT_EQ(fill->fillAmount(), c.fill) << c.hp << " of " << c.maxHp;
    }
}

TEST_F(HitPointsViewTest, ABarWithoutAMaximumShowsEmptyInsteadOfDividingByZero) {
    // With 10 hit points a maximum of -5 would give -2, and one of 0 has no share at all; both
    // must read as empty. Setting and animating are each tried after an Init of their own, and 1.3
    // s outlasts the 1.15 s animation.
    for (int maxHp : {0, -5}) {
        view->Init(maxHp);
        view->SetHpValue(10);
        EXPECT_EQ(fill->fillAmount(), 0.0f) << "maximum " << maxHp;
        view->Init(maxHp);
        view->AnimateHpValue(10);
        world.RunFor(1.3f);
        EXPECT_EQ(fill->fillAmount(), 0.0f) << "animated, maximum " << maxHp;
    }
}

TEST_F(HitPointsViewTest, ShowingTwiceOrHidingAHiddenBarChangesNothing) {
    view->Init(100);
    view->Hide();
    EXPECT_FALSE(view->isShown());
    EXPECT_FALSE(base->activeSelf());
    view->Show();
    view->Show();
    EXPECT_TRUE(view->isShown());
    EXPECT_TRUE(base->activeSelf());
    // One Hide undoes two Shows, so the calls are not counted against each other.
    view->Hide();
    EXPECT_FALSE(base->activeSelf());
}

TEST_F(HitPointsViewTest, HideAlwaysHidesTheContainer) {
    view->Init(100);
    base->SetActive(true);  // shown by something else, the view still thinks it hidden
    // Hide has to switch the container off without relying on the view's own shown flag; returning
    // early on that flag would leave the bar visible here.
    view->Hide();
    EXPECT_FALSE(base->activeSelf());
}

TEST_F(HitPointsViewTest, AnAnimatedChangeShowsTheBarAndTakesOnePointOneFiveSecondsLinearly) {
    view->Init(100);
    view->AnimateHpValue(50);
    EXPECT_TRUE(view->isShown());
    EXPECT_TRUE(base->activeSelf());
    // After 0.575 s of 1.15 s the fill has gone from 1 half the way to 0.5, which is 0.75. The
    // tolerance of 0.02 allows for about 0.046 s of movement, since time advances in whole frames.
    world.RunFor(1.15f / 2.0f);
    EXPECT_NEAR(fill->fillAmount(), 0.75f, 0.02f) << "halfway in time is halfway in fill";
    // This brings the total to 1.1 s, where the fill is about 0.52; the 0.1 s that follows passes
    // the end at 1.15 s.
    world.RunFor(1.15f / 2.0f - 0.05f);
    EXPECT_GT(fill->fillAmount(), 0.5f) << "not there before its time";
    world.RunFor(0.1f);
    EXPECT_EQ(fill->fillAmount(), 0.5f) << "ends exactly on the target";
}

TEST_F(HitPointsViewTest, ANewChangeMidwayStartsFromTheFillReachedAndTakesTheFullTime) {
    view->Init(100);
    view->AnimateHpValue(50);
    world.RunFor(1.15f / 2.0f);
    const float reached = fill->fillAmount();
    ASSERT_NEAR(reached, 0.75f, 0.02f);
    // The second change runs from about 0.75 to 0, so half its time later the fill is about 0.375.
    // Starting from the old target of 0.5 would give 0.25, and using only the time left from the
    // first change would already have reached 0.
    view->AnimateHpValue(0);
    world.RunFor(1.15f / 2.0f);
    EXPECT_NEAR(fill->fillAmount(), reached / 2.0f, 0.02f) << "from the fill reached, not from the old target";
    world.RunFor(1.15f / 2.0f - 0.05f);
    EXPECT_GT(fill->fillAmount(), 0.0f);
    world.RunFor(0.1f);
    EXPECT_EQ(fill->fillAmount(), 0.0f);
}

TEST_F(HitPointsViewTest, AnAnimatedChangeToNegativeHitPointsEndsEmpty) {
    view->Init(100);
    view->AnimateHpValue(-40);
    world.RunFor(1.3f);
    EXPECT_EQ(fill->fillAmount(), 0.0f);
}

// Levels drive the bar from clip events: "AnimateHpValue" carries the hit points as text.
TEST_F(HitPointsViewTest, AClipEventAnimatesTheBarToTheHitPointsItCarries) {
    struct Case {
        const char* text;
        float fill;
        bool warned;
    };
    // Text that is no whole number, such as "half", leaves the fill at the 1 set by Init and logs
    // a warning instead of animating.
    for (Case c : {Case{"50", 0.5f, false}, Case{"half", 1.0f, true}, Case{"", 1.0f, true}}) {
        SCOPED_TRACE(c.text);
        view->Init(100);
        LogCapture log;
        // The result is 1 for unreadable text as well, so it tells that the method was reached,
        // not that the text was accepted.
        EXPECT_EQ(AnimationEventMethods::Dispatch(view->gameObject(), "AnimateHpValue", c.text), 1);
        world.RunFor(1.2f);
        EXPECT_EQ(fill->fillAmount(), c.fill);
        EXPECT_EQ(log.Contains("needs a whole number"), c.warned);
    }
}

}  // namespace
}  // namespace rb
