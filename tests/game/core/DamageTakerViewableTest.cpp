/*
 * Checks that a DamageTakerViewable passes its hit points on to a bar and its hits to an on-screen
 * indicator. SetUp builds a template, wires its references by field name and instantiates it, and
 * the tests then work on the copy. They hit the component directly, with no owner in between to
 * drop hits on the dead, and read the results from the bar's fill and the marks' alpha.
 */
#include "game/core/DamageTakerViewable.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/HitUI.h"
#include "game/hud/HitPointsView.h"
#include "tests/game/core/FieldWiring.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

// The player's hit points with its bar and indicator, wired as a level would wire them.
struct DamageTakerViewableTest : ::testing::Test {
    test::TestWorld world;
    DamageTakerViewable* hp = nullptr;
    HitPointsView* bar = nullptr;
    HitUI* indicator = nullptr;
    CanvasGroup *left = nullptr, *right = nullptr, *middle = nullptr;

    void SetUp() override {
        GameObject& root = world.scene.CreateTemplate("Player");
        auto& taker = root.AddComponent<DamageTakerViewable>();

        GameObject& barObject = world.scene.CreateGameObject("HpBar", &root.transform());
        auto& view = barObject.AddComponent<HitPointsView>();
        GameObject& base = world.scene.CreateGameObject("Base", &barObject.transform());
        auto& fill = world.scene.CreateGameObject("Fill", &base.transform()).AddComponent<Image>();
        fill.SetType(ImageType::Filled);
        test::SetRef(view, "_fillImage", fill);
        test::SetRef(view, "_hpBarBase", base);

        GameObject& uiObject = world.scene.CreateGameObject("DamageUI", &root.transform());
        auto& ui = uiObject.AddComponent<HitUI>();
        test::SetRef(ui, "_damageUI", uiObject.AddComponent<CanvasGroup>());
        // Each mark's object is named after the field it fills, so the same string finds it in the
        // copy later.
        for (const char* field : {"_leftHit", "_rightHit", "_middleHit", "_downHit"})
            test::SetRef(ui, field, world.scene.CreateGameObject(field, &uiObject.transform()).AddComponent<CanvasGroup>());

        test::SetRef(taker, "_hitPointsView", view);
        test::SetRef(taker, "_hitUi", ui);

        // The pointers the tests use must come from this copy; the components wired above belong
        // to the template.
        GameObject& player = world.scene.Instantiate(root);
        hp = player.GetComponent<DamageTakerViewable>();
        bar = player.GetComponentInChildren<HitPointsView>(true);
        indicator = player.GetComponentInChildren<HitUI>(true);
        auto mark = [&](const char* name) {
            return player.transform().Find(std::string("DamageUI/") + name)->gameObject().GetComponent<CanvasGroup>();
        };
        left = mark("_leftHit");
        right = mark("_rightHit");
        middle = mark("_middleHit");
        hp->Init(100);
    }
};

TEST_F(DamageTakerViewableTest, InitFillsAndHidesItsBar) {
    EXPECT_EQ(hp->CurrentHitPoints(), 100);
    EXPECT_EQ(bar->maxHp(), 100);
    EXPECT_EQ(bar->fill(), 1.0f);
    EXPECT_FALSE(bar->isShown());
}

TEST_F(DamageTakerViewableTest, AHitMovesTheBarAndLightsTheSide) {
    hp->TakeDamage(30, BulletType::Left);
    EXPECT_EQ(hp->CurrentHitPoints(), 70);
    // 100 - 30 leaves 70 of 100, a fill of 0.7.
    EXPECT_FLOAT_EQ(bar->fill(), 0.7f);
    EXPECT_FALSE(bar->isShown()) << "a hit does not show a hidden bar";
    EXPECT_TRUE(indicator->flashing());
    EXPECT_EQ(left->alpha(), 1.0f);
}

TEST_F(DamageTakerViewableTest, HitsAfterDeathStillReachTheBarAndTheIndicator) {
    hp->TakeDamage(130, BulletType::Rifle);
    EXPECT_EQ(hp->CurrentHitPoints(), -30);
    // The hit points go down to -30, but the fill stops at zero.
    EXPECT_EQ(bar->fill(), 0.0f);
    // A Rifle hit names no side and lights the middle mark.
    EXPECT_EQ(middle->alpha(), 1.0f);

    bar->SetHpValue(50);  // something else moved the bar: the next hit must set it again
    world.RunFor(1.0f);   // the first flash is over
    hp->TakeDamage(10, BulletType::Right);
    EXPECT_EQ(hp->CurrentHitPoints(), -30) << "the dead lose no more hit points";
    // The bar stood at 50 of 100, so an empty fill shows that this hit wrote to it, though the hit
    // points did not change.
    EXPECT_EQ(bar->fill(), 0.0f);
    EXPECT_EQ(right->alpha(), 1.0f);
    // Only the new hit's side is lit; the mark from the killing shot has gone out.
    EXPECT_EQ(middle->alpha(), 0.0f);
    EXPECT_TRUE(indicator->flashing());
}

}  // namespace
}  // namespace rb
