/*
 * Drives the player's aim through scripted finger reports in a small scene and checks the results
 * frame by frame. One path goes from the drag to the aim target's local y and z, scaled by the
 * settings and held within limits, and on to the body's rotation. The other goes from the ray to
 * the point shots fly to, to whether firing is allowed, and to whether the crosshair is glued to
 * an enemy part. The ray sees colliders, so anything placed by hand needs a physics sync before
 * the next report. Most tests first send a report that merely begins the touch; the one after it
 * has the effect under test.
 */
#include "game/player/PlayerAim.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyPart.h"
#include "game/feel/FeelSettings.h"
#include "tests/game/player/AimScene.h"

namespace rb {
namespace {

using test::kScreenCentre;

// SetUp enables the aim before each test body runs, so a test that needs something in place before
// that moment has to build its own AimScene.
struct PlayerAimTest : ::testing::Test {
    test::AimScene s;
    void SetUp() override { s.EnableAim(); }

    Vector3 Target() const { return s.aimTarget->localPosition(); }
    // A finger down mid-screen, then moved by `drag` in one frame.
    void DragBy(Vector2 drag) {
        // This report only starts the touch and gives the next one a position to be measured from;
        // a single report would carry no drag.
        s.FingerAt(kScreenCentre);
        s.FingerAt(kScreenCentre + drag);
    }
    // A soldier of the game's content standing `at` (its feet), facing the player.
    Enemy& Soldier(const Vector3& at) {
        GameObject& soldier = s.Place("combat_soldier");
        soldier.transform().SetPositionAndRotation(at, math::Euler(0, 180, 0));
        // Without the sync the colliders could still be at the old pose when the next frame casts
        // its ray.
        Physics::SyncTransforms();
        return *soldier.GetComponent<Enemy>();
    }
    GameObject& Crate(const Vector3& at) {
        GameObject& crate = s.Place("combat_crate");
        crate.transform().SetPosition(at);
        Physics::SyncTransforms();
        return crate;
    }
    GameObject& Wall(const Vector3& at) {
        GameObject& wall = s.world.Create("Wall");
        wall.AddComponent<BoxCollider>().SetSize({4, 4, 0.2f});
        wall.transform().SetPosition(at);
        Physics::SyncTransforms();
        return wall;
    }
    // The result of Find is dereferenced directly, so the name must belong to a transform that
    // exists under the soldier.
    Transform& PartOf(Enemy& soldier, const char* name) { return *soldier.transform().Find(name); }
};

// The tolerance holds for each axis separately, not for the distance. The default suits world
// units; tests that compare screen pixels pass a looser 1e-2.
void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(PlayerAimTest, ADragMovesTheAimTargetAQuarterOfSpeedTimesPixelsInThatVeryFrame) {
    struct Case {
        Vector2 drag;
        Vector3 moved;  // local (x, y up, z left)
    };
    // 0.25 × 0.1 per pixel: 20 px is half a unit. Dragging right lowers z, dragging up raises y.
    const Case cases[] = {
        {{0, 20}, {0, 0.5f, 0}}, {{0, -20}, {0, -0.5f, 0}}, {{20, 0}, {0, 0, -0.5f}},
        {{-8, 4}, {0, 0.1f, 0.2f}}, {{0, 200}, {0, 2.0f, 0}},  // 5 units up, held at _upMax
    };
    for (const Case& c : cases) {
        // Every case starts again from y and z of 0; otherwise the offsets would add up from case
        // to case. For (-8, 4) px the step is 4 × 0.025 = 0.1 up and 8 × 0.025 = 0.2 to the left.
        s.aimTarget->SetLocalPosition({10, 0, 0});
        DragBy(c.drag);
        ExpectNear(Target(), Vector3(10, 0, 0) + c.moved, "drag " + std::to_string(c.drag.x) + ", " +
                                                              std::to_string(c.drag.y));
        s.FingerAt(kScreenCentre + c.drag);  // resting mid-screen: a (0, 0) report stops it
        ExpectNear(Target(), Vector3(10, 0, 0) + c.moved, "after resting");
        // Ending the touch lets the next case begin a new one, so the way back to mid-screen is
        // not taken for a drag.
        s.Lift();
    }
}

// Sensitivity multiplies both axes, while inversion flips only the vertical one. At 0.5x inverted,
// 8 px give 8 × 0.025 × 0.5 = 0.1, so y falls by 0.1 and z still falls by 0.1 as it does
// uninverted.
TEST_F(PlayerAimTest, ThePlayersSensitivityAndInversionScaleTheDrag) {
    struct Case {
        float sensitivity;
        bool invert;
        Vector3 moved;  // for a drag of (8, 8) px: at 1x, 0.2 up and 0.2 to the right (z falls)
    };
    for (const Case& c : {Case{1.0f, false, {0, 0.2f, -0.2f}}, Case{2.0f, false, {0, 0.4f, -0.4f}},
                          Case{0.5f, true, {0, -0.1f, -0.1f}}}) {
        // Both settings are written for every case, so none inherits a value from the one before.
        FeelSettings::Set(FeelSetting::AimSensitivity, c.sensitivity);
        FeelSettings::Set(FeelSetting::InvertAim, c.invert ? 1.0f : 0.0f);
        s.aimTarget->SetLocalPosition({10, 0, 0});
        DragBy({8, 8});
        ExpectNear(Target(), Vector3(10, 0, 0) + c.moved,
                   "sensitivity " + std::to_string(c.sensitivity) + (c.invert ? ", inverted" : ""));
        s.Lift();
    }
}

TEST_F(PlayerAimTest, TheStepIsPerFrameWhateverTheFrameTime) {
    s.FingerAt(kScreenCentre);
    // The report is pushed by hand so that the frame consuming it can be given its own length.
    s.input.Push(ScriptedFrame::Down(kScreenCentre + Vector2(0, 20)));
    s.world.Frame(0.1f);  // a long frame moves it no further
    EXPECT_NEAR(Target().y, 0.5f, 1e-4f);
    s.world.scene.time().timeScale = 0.25f;
    // The finger is already at 20 px, so this is another 20 px and another half unit: 0.5 becomes
    // 1.0 although time runs at a quarter.
    s.input.Push(ScriptedFrame::Down(kScreenCentre + Vector2(0, 40)));
    s.world.Frame();
    EXPECT_NEAR(Target().y, 1.0f, 1e-4f) << "nor does a slowed game";
}

// The result shows which limit has the last word on each axis. With up -1 and down 1, y =
// max(min(0, -1), 1) = 1; with right -3 and left 3, z = min(max(0, 3), -3) = -3. Swapping either
// order would change the crossed cases and leave the ordinary ones alone.
TEST_F(PlayerAimTest, WhereTheLimitsCrossTheDownAndRightLimitsWin) {
    struct Case {
        float up, down, right, left;
        Vector2 drag;
        float y, z;
    };
    const Case cases[] = {
        {2, -2, 4, -4, {0, 400}, 2, 0},      // held at up
        {2, -2, 4, -4, {0, -400}, -2, 0},    // held at down
        {2, -2, 4, -4, {400, 0}, 0, -4},     // right drag: held at left (z falls)
        {2, -2, 4, -4, {-400, 0}, 0, 4},     // left drag: held at right
        {-1, 1, -3, 3, {0, 0}, 1, -3},       // crossed: down and right win even at rest
        {-1, 1, -3, 3, {0, 400}, 1, -3},
        {-1, 1, -3, 3, {400, -400}, 1, -3},
    };
    for (const Case& c : cases) {
        // The limits are changed after the aim was enabled, so these cases also depend on the aim
        // using the current values when it moves the target.
        test::SetValue(*s.aim, "_upMax", c.up);
        test::SetValue(*s.aim, "_downMax", c.down);
        test::SetValue(*s.aim, "_rightMax", c.right);
        test::SetValue(*s.aim, "_leftMax", c.left);
        s.aimTarget->SetLocalPosition({10, 0, 0});
        DragBy(c.drag);
        const std::string what = "limits " + std::to_string(c.up) + "/" + std::to_string(c.down) + "/" +
                                 std::to_string(c.right) + "/" + std::to_string(c.left);
        EXPECT_FLOAT_EQ(Target().y, c.y) << what;
        EXPECT_FLOAT_EQ(Target().z, c.z) << what;
        EXPECT_FLOAT_EQ(Target().x, 10.0f) << what;
        s.Lift();
    }
}

TEST_F(PlayerAimTest, TheRayDecidesWhereShotsGoAndWhetherFiringIsAllowed) {
    enum class Thing { Nothing, LiveBody, DeadBody, LiveCrate, Wall, FarCrate, UncheckedCrate };
    struct Case {
        const char* name;
        Thing thing;
        bool damageable;
        bool glued;
        float scale;
        bool keepsPreviousPoint;
        float pointZ;  // where the shots go, when the point is new
    };
    const Case cases[] = {
        {"empty air", Thing::Nothing, false, false, 1.0f, false, 50.0f},
        {"a live soldier's body", Thing::LiveBody, true, true, 1.12f, false, 9.85f},
        {"a dead soldier's body", Thing::DeadBody, false, false, 1.0f, true, 0.0f},
        {"a live crate", Thing::LiveCrate, true, false, 1.12f, false, 9.5f},
        {"a wall", Thing::Wall, false, false, 1.0f, true, 0.0f},
        {"a crate beyond the aim distance", Thing::FarCrate, false, false, 1.0f, false, 50.0f},
        {"a crate on a layer the aim does not check", Thing::UncheckedCrate, false, false, 1.0f, false, 50.0f},
    };
    for (const Case& c : cases) {
        // A fresh scene for each case keeps the glue, the aim point and the placed objects of one
        // case out of the next.
        test::AimScene w;
        w.EnableAim();
        w.FingerAt(kScreenCentre);
        w.input.Hold(kScreenCentre, 18);  // the finger rests while the cross pops in
        w.world.RunFrames(18);
        const Vector3 before = w.aim->TargetPosition();
        // Confirms the baseline first: the cases that keep the previous point prove something only
        // if that point is known to be the empty-air one.
        ExpectNear(before, w.aim->ray().GetPoint(50.0f), "the empty-air point, before " + std::string(c.name));

        switch (c.thing) {
            case Thing::Nothing: break;
            case Thing::LiveBody:
            case Thing::DeadBody: {
                GameObject& soldier = w.Place("combat_soldier");
                soldier.transform().SetPositionAndRotation({0, 0, 10}, math::Euler(0, 180, 0));
                if (c.thing == Thing::DeadBody) {
                    soldier.GetComponent<Enemy>()->TakeDamage(1000, BulletType::Rifle);
                    w.world.scene.time().timeScale = 0.0f;  // the limp body stays where it fell for the look
                }
                break;
            }
            case Thing::LiveCrate: w.Place("combat_crate").transform().SetPosition({0, 1.5f, 10}); break;
            case Thing::FarCrate: w.Place("combat_crate").transform().SetPosition({0, 1.5f, 60}); break;
            case Thing::UncheckedCrate: {
                GameObject& crate = w.Place("combat_crate");
                crate.SetLayer(LayersIds::Water);
                crate.transform().SetPosition({0, 1.5f, 10});
                break;
            }
            case Thing::Wall: {
                GameObject& wall = w.world.Create("Wall");
                wall.AddComponent<BoxCollider>().SetSize({4, 4, 0.2f});
                wall.transform().SetPosition({0, 1.5f, 10});
                break;
            }
        }
        // One sync after the switch serves every kind of object, and must come before the report
        // that casts the ray.
        Physics::SyncTransforms();
        // The finger reports the same position again, so the ray is cast while the aim target
        // stays put and only the placed object can change the outcome.
        w.FingerAt(kScreenCentre);

        EXPECT_TRUE(w.aim->IsAim()) << c.name;
        EXPECT_EQ(w.aim->DamageableObjectInCrosshair(), c.damageable) << c.name;
        EXPECT_EQ(w.aim->enemyInCrossHair(), c.glued) << c.name;
        EXPECT_FLOAT_EQ(w.CrossScale(), c.scale) << c.name;
        if (c.keepsPreviousPoint) {
            ExpectNear(w.aim->TargetPosition(), before, c.name);
        } else {
            EXPECT_NEAR(w.aim->TargetPosition().z, c.pointZ, 0.35f) << c.name;
        }
        if (c.glued && w.aim->autoAimTarget()) {
            EXPECT_EQ(w.aim->autoAimTarget()->gameObject().name(), "Body") << c.name;
        }
    }
}

// Each step covers a tenth of what is left, so the crosshair slows as it closes in: a gap of 100
// px becomes 90, 81, 72.9 and then 65.6 over the four frames.
TEST_F(PlayerAimTest, AGluedCrosshairCreepsATenthOfTheWayToItsPartEachFrame) {
    Enemy& soldier = Soldier({0, 0, 10});
    s.FingerAt(kScreenCentre);
    s.FingerAt(kScreenCentre);  // the first report after the touch began casts the ray
    ASSERT_TRUE(s.aim->enemyInCrossHair());
    const Vector3 part = s.camera->WorldToScreenPoint(PartOf(soldier, "Body").position());
    // The part has to lie away from the crosshair, or there would be no creeping to measure.
    EXPECT_LT(part.y, 530.0f) << "the body's centre is below the crosshair";
    for (int frame = 0; frame < 4; ++frame) {
        // Read before the frame runs, because each step is a share of the gap that remained at
        // that moment.
        const Vector3 from = s.AimPoint();
        s.FingerAt(kScreenCentre);
        ExpectNear(s.AimPoint(), from + (part - from) * 0.1f, "frame " + std::to_string(frame), 1e-2f);
    }
}

// Lifting the finger clears both the aiming and the permission to fire, but not the glue, which
// goes on moving the crosshair in frames without any touch.
TEST_F(PlayerAimTest, TheGlueSurvivesALiftedFingerButFiringStopsAtOnce) {
    Enemy& soldier = Soldier({0, 0, 10});
    s.FingerAt(kScreenCentre);
    s.FingerAt(kScreenCentre);  // the first report after the touch began casts the ray
    ASSERT_TRUE(s.aim->DamageableObjectInCrosshair());
    s.Lift();
    EXPECT_FALSE(s.aim->IsAim());
    EXPECT_FALSE(s.aim->DamageableObjectInCrosshair());
    EXPECT_TRUE(s.aim->enemyInCrossHair());
    const Vector3 part = s.camera->WorldToScreenPoint(PartOf(soldier, "Body").position());
    const Vector3 from = s.AimPoint();
    s.world.Frame();
    ExpectNear(s.AimPoint(), from + (part - from) * 0.1f, "still creeping", 1e-2f);
}

// After each frame: glued or not, and where the crosshair went.
struct Track {
    bool glued;
    Vector3 at;
};

TEST_F(PlayerAimTest, TheGlueLetsGoOnTheFrameTheCrosshairStraysBeyondItsDistanceThenDriftsHome) {
    Enemy& soldier = Soldier({0, 0, 10});
    s.FingerAt(kScreenCentre);
    s.FingerAt(kScreenCentre);  // the first report after the touch began casts the ray
    s.Lift();
    const Vector3 home = s.aim->originalCrosshairPosition();
    soldier.transform().SetPosition({4, 0, 10});  // some 370 px to the right
    Physics::SyncTransforms();
    int releasedAt = -1;
    // The loop ends at the release. A tenth of some 370 px is 37 px on the first frame and about
    // 70 px after two, so the limit is passed well within ten frames.
    for (int frame = 0; frame < 10 && releasedAt < 0; ++frame) {
        s.world.Frame();
        const float away = glm::length(s.AimPoint2() - Vector2(home));
        if (!s.aim->enemyInCrossHair()) releasedAt = frame;
        // Checked on the releasing frame as well, so the glue must hold up to 100 px from home and
        // be gone in the very frame that goes beyond it.
        EXPECT_EQ(s.aim->enemyInCrossHair(), away <= 100.0f) << "frame " << frame << ", " << away << " px away";
    }
    // A value of -1 would mean the glue never let go, and 0 that it did so before a glued frame
    // was seen.
    ASSERT_GT(releasedAt, 0);
    for (int frame = 0; frame < 3; ++frame) {
        const Vector3 from = s.AimPoint();
        s.world.Frame();
        // The way home takes 0.15 of the remaining gap per frame, faster than the glue's 0.1: 100
        // px become 85, then 72.25.
        ExpectNear(s.AimPoint(), from + (home - from) * 0.15f, "drifting home " + std::to_string(frame), 1e-2f);
    }
}

TEST_F(PlayerAimTest, TheGlueLetsGoWhenItsPartDies) {
    Enemy& soldier = Soldier({0, 0, 10});
    s.FingerAt(kScreenCentre);
    s.FingerAt(kScreenCentre);  // the first report after the touch began casts the ray
    s.Lift();
    s.world.Frame();
    // The glue is still on after the lift and one more frame, which leaves the death as the cause
    // of the release below.
    ASSERT_TRUE(s.aim->enemyInCrossHair());
    soldier.TakeDamage(1000, BulletType::Rifle);
    s.world.Frame();
    EXPECT_FALSE(s.aim->enemyInCrossHair()) << "released on the frame of the death";
    const Vector3 home = s.aim->originalCrosshairPosition();
    // Taken after the frame of the release, so the drift is measured over the following frame
    // alone.
    const Vector3 from = s.AimPoint();
    s.world.Frame();
    ExpectNear(s.AimPoint(), from + (home - from) * 0.15f, "drifting home", 1e-2f);
}

// Where the touch began decides IsAim for good here: sliding off the button lets the drag move the
// target and the ray find the crate, yet IsAim stays false. Firing therefore needs both answers,
// not just the one about the crosshair.
TEST_F(PlayerAimTest, ATouchThatBeganOnAButtonAimsButNeverLetsThePlayerFire) {
    s.Panel({300, 300}, {200, 200});
    Crate({0, 1.5f, 10});
    s.FingerAt({300, 300});
    s.FingerAt({300, 340});
    EXPECT_FLOAT_EQ(Target().y, 0.0f) << "nothing while on the button";
    // 600 is outside the panel, whereas the previous report at (300, 340) was still on it.
    s.FingerAt({600, 340});
    EXPECT_FALSE(s.aim->IsAim());
    EXPECT_NE(Target().z, 0.0f) << "its slide off the button moved the aim";
    EXPECT_TRUE(s.aim->DamageableObjectInCrosshair()) << "and the ray was cast";
}

TEST_F(PlayerAimTest, TheBodyTurnsToTheAimTargetOnlyOnceAskedTo) {
    DragBy({-80, 40});
    EXPECT_EQ(s.body->rotation(), math::Identity()) << "before the first burst the body stays";
    s.aim->RotateBodyTowardsAim = true;
    s.FingerAt(kScreenCentre + Vector2(-100, 60));  // the target moves on this frame, then the body turns
    // Worked out from the target's position after the frame, so a body that turned before the
    // target moved would face the old place and fail.
    const Vector3 wanted = math::Normalized(s.aimTarget->position() - s.body->position());
    ExpectNear(s.body->forward(), wanted, "looking at the aim target");
    EXPECT_NEAR(s.body->right().y, 0.0f, 1e-4f) << "no roll: world up is the body's up";
}

TEST_F(PlayerAimTest, StartingAimPutsTheCrosshairHomeAndShowsIt) {
    const Vector3 home = s.aim->originalCrosshairPosition();
    EXPECT_EQ(Vector2(home), kScreenCentre);
    EXPECT_FLOAT_EQ(s.CrossScale(), 0.0f) << "hidden until the first touch";
    // Moves the crosshair away by hand, so that its return is visible when the touch begins.
    s.cross->AimPoint()->transform().SetPosition({700, 700, 0});
    // The touch is deliberately off-centre: the crosshair goes to its home, not to the finger.
    s.FingerAt({1200, 300});
    ExpectNear(s.AimPoint(), home, "back home when the touch began");
    EXPECT_TRUE(s.aim->IsAim());
    s.world.RunFor(0.3f);
    EXPECT_FLOAT_EQ(s.CrossScale(), 1.0f);
}

TEST_F(PlayerAimTest, TheHitMarkerIsClearedFromTheStart) {
    test::AimScene w;
    // Painted before the aim is enabled, so a clear colour at the end must have been set
    // afterwards. The fixture's own scene is already enabled by then, hence the separate one.
    for (Image* image : w.marker->gameObject().GetComponentsInChildren<Image>()) image->SetColor(Color::Green());
    w.EnableAim();
    w.world.RunFor(0.5f);
    for (Image* image : w.marker->gameObject().GetComponentsInChildren<Image>())
        EXPECT_EQ(image->color(), Color::Clear()) << image->gameObject().name();
}

}  // namespace
}  // namespace rb
