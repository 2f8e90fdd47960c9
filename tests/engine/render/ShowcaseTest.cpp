// The showcase scene as content: it loads cleanly and its moving parts work headless.
#include <gtest/gtest.h>

#include "engine/content/SceneManager.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/CameraRigs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

using test::TestWorld;

// ASSERT_TRUE returns from the function it stands in, so this helper has to return void, and a
// failed load leaves the helper rather than the test that called it.
void LoadShowcase(TestWorld& w) {
    const SceneLoadResult result = w.scene.System<SceneManager>().LoadScene("showcase");
    ASSERT_TRUE(result.ok()) << result.errors.ToString();
}

TEST(Showcase, LoadsWithoutErrorsWithEveryKindOfThingItShows) {
    TestWorld w;
    LoadShowcase(w);
    EXPECT_NE(Camera::Main(w.scene), nullptr);
    EXPECT_GT(w.scene.FindObjectsOfType<MeshRenderer>().size(), 80u);
    EXPECT_EQ(w.scene.FindObjectsOfType<CameraRig>().size(), 2u);
    EXPECT_EQ(w.scene.FindObjectsOfType<ParticleSystem>().size(), 2u);
    EXPECT_EQ(w.scene.FindObjectsOfType<TrailRenderer>().size(), 1u);
    EXPECT_EQ(w.scene.FindObjectsOfType<Animator>().size(), 3u);
    for (const char* car : {"Cars/Car Red", "Cars/Car Blue", "Cars/Car Yellow"})
        EXPECT_NE(w.scene.Find(car), nullptr) << car;
}

TEST(Showcase, SwitchesCameraRigAfterTwoSecondsAndBlendsThere) {
    TestWorld w;
    LoadShowcase(w);
    CameraRigs& rigs = w.scene.System<CameraRigs>();
    // RunUntil takes a point on the scene's clock, not a duration: 1.9 and then 2.1 lie on either
    // side of the switch at two seconds.
    w.RunUntil(1.9f);
    ASSERT_NE(rigs.activeRig(), nullptr);
    EXPECT_EQ(rigs.activeRig()->gameObject().name(), "Rig Wide");
    w.RunUntil(2.1f);
    // The new rig counts as active from the moment of the switch, while the camera is still on its
    // way there.
    EXPECT_EQ(rigs.activeRig()->gameObject().name(), "Rig Chase");
    EXPECT_TRUE(rigs.isBlending());
    w.RunUntil(4.3f);
    EXPECT_FALSE(rigs.isBlending());
    // With the blend over, the camera must sit on the active rig itself, not merely near the end
    // of the path.
    const Transform& camera = Camera::Main(w.scene)->transform();
    EXPECT_NEAR(glm::distance(camera.position(), rigs.activeRig()->transform().position()), 0.0f, 1e-4f);
}

TEST(Showcase, TheFireLoopsTheDroneLeavesATrailAndTheBeaconThrowsSparks) {
    TestWorld w;
    LoadShowcase(w);
    w.RunUntil(6.0f);
    auto* fire = w.scene.Find("Barrel/Fire")->GetComponent<ParticleSystem>();
    EXPECT_TRUE(fire->isEmitting()) << "past its 2 s duration it loops";
    EXPECT_GT(fire->particleCount(), 10);
    EXPECT_GT(w.scene.FindObjectOfType<TrailRenderer>()->pointCount(), 10);
    // The bounce clip (1.5 s) ends with an event that plays the sparks.
    auto* sparks = w.scene.Find("Beacon/Light")->GetComponent<ParticleSystem>();
    // Five bounces of 1.5 s end at 7.5 s, so 7.45 and 7.6 enclose just the fifth event. Comparing
    // with the count taken before it keeps sparks left from earlier bounces out of the result.
    w.RunUntil(7.45f);
    const int before = sparks->particleCount();
    w.RunUntil(7.6f);
    EXPECT_GE(sparks->particleCount(), before + 20) << "a burst at the end of the fifth bounce";
}

}  // namespace
}  // namespace rb
