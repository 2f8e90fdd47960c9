/*
 * Tests the on-screen hit indicator: a hit fades a group in and out and lights the mark that
 * matches the kind of hit. The two parts behave differently. The marks follow each hit at once,
 * while the fade runs to its end undisturbed and can start again only afterwards. The last tests
 * destroy the indicator in the middle of a fade, where the tweens and their callbacks could
 * otherwise outlive the object they refer to.
 */
#include "game/core/HitUI.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/game/core/FieldWiring.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

// The indicator as a level places it: a template wired through its field list, then copied.
struct HitUITest : ::testing::Test {
    test::TestWorld world;
    HitUI* ui = nullptr;
    CanvasGroup *damage = nullptr, *left = nullptr, *right = nullptr, *middle = nullptr, *down = nullptr;

    // Each field name also names its child object, so the marks can be found again in the copy.
    // The tests hold the copy's groups, not the template's, and so they also rely on the copied
    // indicator pointing at its own children.
    void SetUp() override {
        GameObject& root = world.scene.CreateTemplate("DamageUI");
        CanvasGroup& group = root.AddComponent<CanvasGroup>();  // opacity 1 in the template
        HitUI& hitUi = root.AddComponent<HitUI>();
        test::SetRef(hitUi, "_damageUI", group);
        for (const char* field : {"_leftHit", "_rightHit", "_middleHit", "_downHit"}) {
            GameObject& mark = world.scene.CreateGameObject(field, &root.transform());
            test::SetRef(hitUi, field, mark.AddComponent<CanvasGroup>());
        }
        GameObject& copy = world.scene.Instantiate(root);
        ui = copy.GetComponent<HitUI>();
        damage = copy.GetComponent<CanvasGroup>();
        auto markOf = [&](const char* name) { return copy.transform().Find(name)->gameObject().GetComponent<CanvasGroup>(); };
        left = markOf("_leftHit");
        right = markOf("_rightHit");
        middle = markOf("_middleHit");
        down = markOf("_downHit");
    }

    // Frames until the flash is over; the seconds it took from now.
    double RunUntilFlashEnds() {
        const double start = world.Now();
        while (ui->flashing() && world.Now() - start < 5.0) world.Frame();
        return world.Now() - start;
    }
};

// The template's opacity is 1, so the 0 seen here has to be set by the indicator itself when the
// copy comes to life.
TEST_F(HitUITest, TheIndicatorStartsInvisible) {
    EXPECT_EQ(damage->alpha(), 0.0f);
    EXPECT_FALSE(ui->flashing());
}

TEST_F(HitUITest, AHitFlashesInAndOutOverSevenTenthsOfASecond) {
    ui->Show(BulletType::EnemyBullet);
    EXPECT_TRUE(ui->flashing());
    float peak = 0.0f;
    double peakAt = 0.0;
    const double start = world.Now();
    while (ui->flashing() && world.Now() - start < 5.0) {
        world.Frame();
        // The strict comparison keeps the first frame that reaches the peak. The fade in and the
        // fade out take 0.35 s each, and the tolerance of 0.04 s allows for their ending on whole
        // frames.
        if (damage->alpha() > peak) {
            peak = damage->alpha();
            peakAt = world.Now() - start;
        }
    }
    const double took = world.Now() - start;
    EXPECT_FLOAT_EQ(peak, 1.0f);
    EXPECT_NEAR(peakAt, 0.35, 0.04);
    EXPECT_NEAR(took, 0.70, 0.04);
    EXPECT_EQ(damage->alpha(), 0.0f);
}

// Opacities are compared frame by frame and exactly, so even a small disturbance from the second
// hit would show. Each run must begin with no flash in progress, which is why the helper checks
// that the previous one has ended.
TEST_F(HitUITest, HitsDuringAFlashNeitherRestartNorExtendIt) {
    // The indicator's opacity frame by frame, with a second hit `hitFrame` frames in (or none).
    auto flash = [&](int hitFrame) {
        std::vector<float> alphas;
        ui->Show(BulletType::Rifle);
        for (int frame = 0; frame < 60; ++frame) {
            if (frame == hitFrame) ui->Show(BulletType::Left);
            world.Frame();
            alphas.push_back(damage->alpha());
        }
        EXPECT_FALSE(ui->flashing());
        return alphas;
    };
    // No frame has the number -1, so this run has no second hit and serves as the reference.
    const std::vector<float> alone = flash(-1);
    for (int hitFrame : {12, 30}) {  // while fading in, and while fading out
        EXPECT_EQ(flash(hitFrame), alone) << "second hit " << hitFrame << " frames in";
        EXPECT_EQ(left->alpha(), 1.0f) << "the mark still follows the later hit";
        EXPECT_EQ(middle->alpha(), 0.0f);
    }
}

TEST_F(HitUITest, AHitAfterAFlashHasEndedFlashesAgain) {
    ui->Show(BulletType::Rifle);
    RunUntilFlashEnds();
    ui->Show(BulletType::Rifle);
    EXPECT_TRUE(ui->flashing());
    EXPECT_NEAR(RunUntilFlashEnds(), 0.70, 0.04);
}

// No frame runs between the cases, so the marks must switch inside Show itself. From the second
// case on a flash is already in progress, and the mark of the previous case must go dark: after
// Down comes Right, with down back at 0 and right at 1.
TEST_F(HitUITest, EachKindLightsOnlyItsOwnMark) {
    struct Case {
        BulletType type;
        float down, middle, right, left;
    };
    const Case cases[] = {
        {BulletType::Down, 1, 0, 0, 0},        {BulletType::Right, 0, 0, 1, 0},
        {BulletType::Left, 0, 0, 0, 1},        {BulletType::Rifle, 0, 1, 0, 0},
        {BulletType::Explosive, 0, 1, 0, 0},   {BulletType::EnemyBullet, 0, 1, 0, 0},
        {BulletType::Headshot, 0, 1, 0, 0},    {BulletType::MachineGun, 0, 1, 0, 0},
        {BulletType::BossCar, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        ui->Show(c.type);
        const int kind = static_cast<int>(c.type);
        EXPECT_EQ(down->alpha(), c.down) << "kind " << kind;
        EXPECT_EQ(middle->alpha(), c.middle) << "kind " << kind;
        EXPECT_EQ(right->alpha(), c.right) << "kind " << kind;
        EXPECT_EQ(left->alpha(), c.left) << "kind " << kind;
    }
}

TEST_F(HitUITest, AnIndicatorDestroyedMidFlashLeavesNothingBehind) {
    ui->Show(BulletType::Rifle);
    world.RunFor(0.1f);
    const float faded = damage->alpha();
    ASSERT_GT(faded, 0.0f);
    ASSERT_LT(faded, 1.0f) << "destroyed while fading in";
    // Only the indicator component is destroyed. Its object and the groups stay, so their
    // opacities can still be read below.
    world.scene.DestroyImmediate(*ui);
    EXPECT_FALSE(Tween::IsTweening(*damage)) << "the flash went with its indicator";
    world.RunFor(1.0f);  // the fade's callbacks must not reach the destroyed indicator
    EXPECT_EQ(world.scene.System<TweenManager>().activeCount(), 0u) << "no fade in or out started afterwards";
    EXPECT_EQ(damage->alpha(), faded) << "the group stays where the flash left it";
    EXPECT_EQ(middle->alpha(), 1.0f) << "and so do the marks";
    EXPECT_EQ(left->alpha(), 0.0f);
}

// An overlay may fade a group kept on another object, and an indicator that never woke up is
// destroyed without its clean-up: the flash still must not reach back into it.
TEST_F(HitUITest, AnIndicatorGoneMidFlashLeavesItsGroupOnAnotherObjectAlone) {
    CanvasGroup& overlay = world.scene.CreateGameObject("Overlay").AddComponent<CanvasGroup>();
    GameObject& object = world.scene.CreateGameObject("Sleeping Indicator");
    // The object is switched off before the component is added, so the indicator never wakes and
    // its clean-up on destruction does not run. Protection must then come from the fade's own
    // callbacks noticing that the indicator is gone.
    object.SetActive(false);
    HitUI& sleeping = object.AddComponent<HitUI>();
    test::SetRef(sleeping, "_damageUI", overlay);
    // Only the overlay is wired here; the four marks are unset, and Show has to cope without them.
    sleeping.Show(BulletType::Rifle);
    world.RunFor(0.1f);
    world.scene.DestroyImmediate(object);
    world.RunFor(1.0f);
    // The fade in belongs to the overlay, which is still alive, so it may finish. The fade out
    // would have to be started by the destroyed indicator, so the opacity stays near 1.
    EXPECT_GT(overlay.alpha(), 0.99f) << "the fade in ran its course and nothing faded it out";
}

}  // namespace
}  // namespace rb
