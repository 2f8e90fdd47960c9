/*
 * Loads the hit points bar and the hit indicator from the content library by name, places each
 * under a canvas and drives it through its component. A reference left unwired in a template shows
 * up as a wrong fill, active flag or group alpha. Both tests go through Place, which loads and
 * then instantiates.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/HitUI.h"
#include "game/hud/HitPointsView.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

// The game's own HUD templates load without errors and work once placed under a canvas.
struct HudTemplatesTest : ::testing::Test {
    // The two references below are initialised from the world, so it has to stay declared before
    // them.
    test::TestWorld world;
    ContentLibrary& library = world.scene.System<ContentLibrary>();
    GameObject& canvas = world.Create("Canvas");
    void SetUp() override { canvas.AddComponent<Canvas>(); }

    // Failed expectations here do not stop the test, so callers check the returned pointer with
    // ASSERT_NE before using it.
    GameObject* Place(const char* name) {
        ContentErrors errors;
        EXPECT_NE(library.LoadTemplate(name, errors), nullptr) << name;
        EXPECT_TRUE(errors.empty()) << errors.ToString();
        return library.Instantiate(name, &canvas.transform());
    }
};

TEST_F(HudTemplatesTest, TheHitPointsBarLoadsWiredToItsFillAndContainer) {
    GameObject* bar = Place("hit_points_bar");
    ASSERT_NE(bar, nullptr);
    auto* view = bar->GetComponent<HitPointsView>();
    ASSERT_NE(view, nullptr);
    GameObject& base = bar->transform().Find("Base")->gameObject();
    view->Init(80);
    EXPECT_FALSE(base.activeSelf());
    // 20 of 80 hit points is a quarter, so the view must use the maximum given to Init.
    view->SetHpValue(20);
    EXPECT_FLOAT_EQ(view->fill(), 0.25f);
    view->Show();
    EXPECT_TRUE(base.activeSelf());
}

TEST_F(HudTemplatesTest, TheHitIndicatorLoadsWiredToItsMarks) {
    GameObject* ui = Place("hit_ui");
    ASSERT_NE(ui, nullptr);
    auto* hitUi = ui->GetComponent<HitUI>();
    ASSERT_NE(hitUi, nullptr);
    hitUi->Show(BulletType::Down);
    EXPECT_TRUE(hitUi->flashing());
    EXPECT_EQ(ui->transform().Find("Down")->gameObject().GetComponent<CanvasGroup>()->alpha(), 1.0f);
    EXPECT_EQ(ui->transform().Find("Middle")->gameObject().GetComponent<CanvasGroup>()->alpha(), 0.0f);
    world.RunFor(0.3f);
    EXPECT_GT(ui->GetComponent<CanvasGroup>()->alpha(), 0.5f) << "the indicator's own group flashes";
}

}  // namespace
}  // namespace rb
