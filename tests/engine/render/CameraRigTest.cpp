/*
 * Checks how one live rig is chosen among several and how the main camera is moved to it. Each
 * test builds its own world with one tagged camera, adds rigs and runs frames; the camera is read
 * only after a frame, because the frame applies the rig's pose. The choice goes by priority, then
 * by which rig was enabled last. A later change of rig blends over time, so a test that wants a
 * settled camera first runs past the blend. Sixty frames make one second, which lets the expected
 * positions be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/CameraRigs.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

using test::TestWorld;

// A world with a tagged main camera and no rigs. Tests add theirs through Rig(), and the order of
// those calls is also the order of enabling, which settles ties in priority.
struct RigWorld {
    TestWorld w;
    Camera* camera;
    RigWorld() {
        GameObject& go = w.Create("Main Camera");
        go.SetTag("MainCamera");
        camera = &go.AddComponent<Camera>();
    }
    CameraRig& Rig(const std::string& name, Vector3 position, int priority) {
        GameObject& go = w.Create(name);
        go.transform().SetPosition(position);
        CameraRig& rig = go.AddComponent<CameraRig>();
        rig.SetPriority(priority);
        return rig;
    }
    Vector3 CameraAt() const { return camera->transform().position(); }
    CameraRigs& rigs() { return w.scene.System<CameraRigs>(); }
};

TEST(CameraRigs, TheHighestPriorityRigDrivesTheMainCamera) {
    RigWorld r;
    r.Rig("Low", {1, 0, 0}, 10);
    CameraRig& high = r.Rig("High", {0, 5, 0}, 20);
    r.Rig("Lowest", {0, 0, 9}, -3);
    r.w.Frame();
    EXPECT_EQ(r.rigs().activeRig(), &high);
    EXPECT_TRUE(high.isLive());
    EXPECT_EQ(r.CameraAt(), Vector3(0, 5, 0)) << "the first rig is taken without a blend";
}

TEST(CameraRigs, BetweenEqualPrioritiesTheRigEnabledLastWins) {
    RigWorld r;
    CameraRig& a = r.Rig("A", {1, 0, 0}, 10);
    CameraRig& b = r.Rig("B", {2, 0, 0}, 10);
    r.w.Frame();
    EXPECT_EQ(r.rigs().activeRig(), &b);
    // Switching off and on with no frame in between still counts as a new enabling, so A overtakes
    // B at the same priority of 10.
    a.SetEnabled(false);
    a.SetEnabled(true);
    r.w.Frame();
    EXPECT_EQ(r.rigs().activeRig(), &a) << "enabled again, A is now the last enabled";
    b.SetPriority(11);
    r.w.Frame();
    EXPECT_EQ(r.rigs().activeRig(), &b) << "a higher priority beats being enabled last";
}

TEST(CameraRigs, AChangeBlendsWithEaseInOutOverTwoSecondsByDefault) {
    RigWorld r;
    r.Rig("From", {0, 0, 0}, 10);
    CameraRig& to = r.Rig("To", {10, 0, 0}, 1);
    // This frame makes From live. Without it To would be the first rig ever taken, and the first
    // one is taken without a blend.
    r.w.Frame();
    to.SetPriority(100);
    r.w.Frame();  // the change: the blend starts here
    EXPECT_TRUE(r.rigs().isBlending());
    struct Case {
        int frames;      // after the change
        float expected;  // camera x: 10 * ease(t / 2)
    };
    // The cases count frames from the change, so each pass runs only the difference to the one
    // before. After 30 frames 0.5 s of 2 s have gone, the ease of 0.25 is 0.15625 and x is 1.5625.
    int done = 0;
    for (auto [frames, expected] : {Case{30, 10 * CameraRigs::EaseInOut(0.25f)}, Case{60, 5.0f},
                                    Case{90, 10 * CameraRigs::EaseInOut(0.75f)}, Case{120, 10.0f}, Case{150, 10.0f}}) {
        r.w.RunFrames(frames - done);
        done = frames;
        EXPECT_NEAR(r.CameraAt().x, expected, 1e-3f) << frames << " frames after the change";
    }
    EXPECT_FALSE(r.rigs().isBlending());
    EXPECT_NEAR(CameraRigs::EaseInOut(0.25f), 0.15625f, 1e-6f) << "eases in: slower than linear at first";
}

TEST(CameraRigs, BlendTimesAreSettableForAllAndPerRig) {
    RigWorld r;
    r.rigs().SetDefaultBlend(0.5f);
    r.Rig("From", {0, 0, 0}, 10);
    CameraRig& to = r.Rig("To", {10, 0, 0}, 1);
    CameraRig& cut = r.Rig("Cut", {0, 0, 7}, 1);
    // The rig being switched to decides the time: To falls back on the default of 0.5 s, Cut
    // brings its own 0.
    cut.SetBlendTime(0.0f);
    r.w.Frame();
    to.SetPriority(100);
    r.w.Frame();
    r.w.RunFrames(15);
    EXPECT_NEAR(r.CameraAt().x, 5.0f, 1e-3f) << "half-way through a half-second blend";
    r.w.RunFrames(15);
    EXPECT_NEAR(r.CameraAt().x, 10.0f, 1e-4f);
    cut.SetPriority(200);
    r.w.Frame();
    EXPECT_EQ(r.CameraAt(), Vector3(0, 0, 7)) << "a rig with blend time 0 cuts";
}

TEST(CameraRigs, BlendsGoOnWhileTheGameIsPaused) {
    RigWorld r;
    r.Rig("From", {0, 0, 0}, 10);
    CameraRig& to = r.Rig("To", {10, 0, 0}, 1);
    r.w.Frame();
    // With a time scale of 0 scaled time stands still, yet 60 frames still carry the blend one
    // real second on, half of its two.
    r.w.scene.time().timeScale = 0.0f;
    to.SetPriority(100);
    r.w.Frame();
    r.w.RunFrames(60);
    EXPECT_NEAR(r.CameraAt().x, 5.0f, 1e-3f);
    r.rigs().SetIgnoreTimeScale(false);
    r.w.RunFrames(30);
    EXPECT_NEAR(r.CameraAt().x, 5.0f, 1e-3f) << "on scaled time a paused game holds the blend";
}

TEST(CameraRigs, TheCameraFollowsAMovingRigAndItsFieldOfView) {
    RigWorld r;
    CameraRig& rig = r.Rig("Rig", {0, 0, 0}, 10);
    rig.SetFieldOfView(40.0f);
    rig.transform().SetEulerAngles({0, 90, 0});
    r.w.Frame();
    rig.transform().SetPosition({3, 4, 5});
    r.w.Frame();
    EXPECT_EQ(r.CameraAt(), Vector3(3, 4, 5));
    EXPECT_NEAR(glm::distance(r.camera->transform().forward(), Vector3(1, 0, 0)), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(r.camera->fieldOfView(), 40.0f);
}

// A rig with no field of view of its own gives the camera back its own, not the last rig's.
TEST(CameraRigs, ARigWithoutAFieldOfViewLeavesTheCamerasOwn) {
    RigWorld r;
    r.camera->SetFieldOfView(60.0f);
    CameraRig& zoom = r.Rig("Zoom", {0, 0, 0}, 10);
    zoom.SetFieldOfView(30.0f);
    r.w.Frame();
    ASSERT_FLOAT_EQ(r.camera->fieldOfView(), 30.0f);
    r.Rig("Plain", {0, 0, 0}, 20);  // field of view 0: the camera's own
    // Both rigs stand in the same place, so only the field of view changes during this blend.
    r.w.RunFor(2.5f);               // past the blend
    EXPECT_NEAR(r.camera->fieldOfView(), 60.0f, 1e-3f);
}

TEST(CameraRigs, DisablingTheLiveRigBlendsToTheNextBest) {
    RigWorld r;
    CameraRig& first = r.Rig("First", {0, 0, 0}, 30);
    CameraRig& second = r.Rig("Second", {4, 0, 0}, 20);
    r.w.Frame();
    // Here the whole object goes inactive, not just the component; the rig drops out of the choice
    // all the same.
    first.gameObject().SetActive(false);
    r.w.Frame();
    EXPECT_EQ(r.rigs().activeRig(), &second);
    r.w.RunFor(2.1f);
    EXPECT_EQ(r.CameraAt(), Vector3(4, 0, 0));
}

}  // namespace
}  // namespace rb
