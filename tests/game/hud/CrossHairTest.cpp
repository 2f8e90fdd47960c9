/*
 * Checks the crosshair's two kinds of movement: petals sliding outward on a spread and home on a
 * reset, and scales growing and shrinking on show and hide. Each test places the template on a
 * canvas, starts a movement, runs the clock a little past its length and compares positions or
 * scales with worked-out targets. Several tests start one movement while another is running or has
 * just ended, since the later call must win without a jump or a leftover. The cross's own scale
 * and the petals' scales are separate: showing for the first time grows the cross, while hiding
 * shrinks only the petals.
 */
#include "game/hud/CrossHair.h"

#include <gtest/gtest.h>

#include "tests/game/core/FieldWiring.h"
#include "tests/game/player/TouchScene.h"

namespace rb {
namespace {

// The game's crosshair: petals resting 20 units out from the centre, spread factor 1.5 over 0.1 s.
struct CrossHairTest : ::testing::Test {
    // The scene must be declared before the crosshair reference, because members are initialised
    // in order and the second is placed in the first.
    test::TouchScene s;
    CrossHair& cross = *s.PlaceOnCanvas("aim_crosshair").GetComponent<CrossHair>();

    Transform& Petal(const char* name) { return cross.transform().Find(name)->transform(); }
    Vector3 At(const char* name) { return Petal(name).localPosition(); }
    float Scale(const char* name) { return Petal(name).localScale().x; }
};

void ExpectNear(const Vector3& a, const Vector3& b, const char* what, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

struct PetalCase {
    const char* name;
    Vector3 rest;
    // For the left petal, 1.5 × (-20 - 1) = -31.5.
    Vector3 spread;  // 1.5 × (rest + outward unit direction)
};
const PetalCase kPetals[] = {
    {"Left", {-20, 0, 0}, {-31.5f, 0, 0}},
    {"Right", {20, 0, 0}, {31.5f, 0, 0}},
    {"Up", {0, 20, 0}, {0, 31.5f, 0}},
    {"Down", {0, -20, 0}, {0, -31.5f, 0}},
};

TEST_F(CrossHairTest, IsInvisibleFromCreationWithEachPetalsRestRecorded) {
    // No frame has run, so the cross must already be hidden when it is placed and cannot flash up
    // for a frame.
    EXPECT_EQ(cross.transform().localScale(), Vector3(0.0f));
    ExpectNear(cross.leftPetalOriginalPos(), {-20, 0, 0}, "left");
    ExpectNear(cross.rightPetalOriginalPos(), {20, 0, 0}, "right");
    ExpectNear(cross.upPetalOriginalPos(), {0, 20, 0}, "up");
    ExpectNear(cross.downPetalOriginalPos(), {0, -20, 0}, "down");
    ASSERT_NE(cross.AimPoint(), nullptr);
    s.world.Frame();  // the canvas lays the cross out
    EXPECT_EQ(Vector2(cross.AimPoint()->transform().position()), Vector2(960, 540)) << "the centre of the screen";
}

TEST_F(CrossHairTest, SpreadingMovesEachPetalToTheFactorTimesRestPlusItsDirection) {
    cross.StartFillAmount();
    // The spread takes 0.1 s; the extra 0.02 s covers the frame on which it finishes.
    s.world.RunFor(0.12f);
    for (const PetalCase& c : kPetals) ExpectNear(At(c.name), c.spread, c.name);
}

TEST_F(CrossHairTest, ASecondSpreadRestartsFromWherePetalsAreAndEndsOnTheSameTargets) {
    cross.StartFillAmount();
    // Stops the clock in mid-spread, which the two checks below confirm: the petal is past -20 and
    // short of -31.5.
    s.world.RunFor(0.05f);
    const float halfWay = At("Left").x;
    EXPECT_LT(halfWay, -20.0f);
    EXPECT_GT(halfWay, -31.5f);
    cross.StartFillAmount();
    s.world.Frame();
    // Left is outward for this petal, so a smaller x means further out. A restart from rest would
    // show a larger one.
    EXPECT_LE(At("Left").x, halfWay) << "no jump back to rest";
    s.world.RunFor(0.12f);
    // The targets are counted from the recorded rest positions. Had the second spread counted from
    // the half-way ones, the petals would end beyond 31.5.
    for (const PetalCase& c : kPetals) ExpectNear(At(c.name), c.spread, c.name);
}

TEST_F(CrossHairTest, AResetBringsThePetalsHomeOverItsTimeOrAtOnce) {
    struct Case {
        float resetTimer;
        float checkAfter;  // seconds run after the reset before the petals are home
    };
    for (Case c : {Case{0.0f, 0.0f}, Case{0.1f, 0.12f}, Case{0.3f, 0.32f}}) {
        cross.StartFillAmount();
        s.world.RunFor(0.12f);
        // With a timer of 0 no time runs before the check, so the petals must be home when the
        // call returns.
        cross.ResetFillAmount(c.resetTimer);
        if (c.resetTimer > 0.0f) {
            s.world.RunFor(c.resetTimer * 0.5f);
            // Half-way through the reset the petal must still be clearly outside its rest at -20,
            // which rules out a snap home that ignores the timer.
            EXPECT_LT(At("Left").x, -20.01f) << "still on the way back, reset " << c.resetTimer;
        }
        s.world.RunFor(c.checkAfter);
        for (const PetalCase& p : kPetals) ExpectNear(At(p.name), p.rest, p.name);
    }
}

TEST_F(CrossHairTest, ShowingPopsTheCrossInAndHidingShrinksThePetalsHome) {
    cross.Show();
    s.world.RunFor(0.27f);
    EXPECT_FLOAT_EQ(cross.transform().localScale().x, 1.0f);
    cross.StartFillAmount();
    s.world.RunFor(0.12f);

    cross.Hide();
    // Just past the 0.15 s shrink. By then each petal must be both at scale 0 and back at its
    // rest, although it was fully spread when the hide began.
    s.world.RunFor(0.17f);
    for (const PetalCase& p : kPetals) {
        EXPECT_FLOAT_EQ(Scale(p.name), 0.0f) << p.name;
        ExpectNear(At(p.name), p.rest, p.name);
    }
    EXPECT_FLOAT_EQ(cross.transform().localScale().x, 1.0f) << "only the petals shrink";
}

TEST_F(CrossHairTest, ShowingAfterAHideGrowsThePetalsBack) {
    struct Case {
        const char* when;
        float hideRunsFor;  // the hide's shrink is complete after 0.15 s, half-way at 0.07 s
    };
    // In the second case Show() comes at 0.07 s of a 0.15 s shrink. A shrink left running would go
    // on pulling the petals towards 0 against the growth.
    for (Case c : {Case{"after the shrink", 0.2f}, Case{"during the shrink", 0.07f}}) {
        cross.Show();
        s.world.RunFor(0.27f);
        cross.Hide();
        s.world.RunFor(c.hideRunsFor);
        cross.Show();
        s.world.RunFor(0.3f);
        for (const PetalCase& p : kPetals) EXPECT_FLOAT_EQ(Scale(p.name), 1.0f) << p.name << ", shown " << c.when;
    }
}

TEST_F(CrossHairTest, TheSpreadFollowsTheTunedFactor) {
    // The tuned values are set before the spread starts, and they give a new target: 2 × (-20 - 1)
    // = -42 for the left petal.
    test::SetValue(cross, "_shiftAmount", 2.0f);
    test::SetValue(cross, "_shiftTime", 0.2f);
    cross.StartFillAmount();
    s.world.RunFor(0.1f);
    EXPECT_GT(At("Left").x, -42.0f) << "still moving half-way through 0.2 s";
    // Together with the 0.1 s above this makes 0.22 s, just past the tuned 0.2 s.
    s.world.RunFor(0.12f);
    ExpectNear(At("Left"), {-42, 0, 0}, "left at 2 × (-20 - 1)");
    ExpectNear(At("Up"), {0, 42, 0}, "up at 2 × (20 + 1)");
}

}  // namespace
}  // namespace rb
