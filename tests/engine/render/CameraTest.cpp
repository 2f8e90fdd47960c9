/*
 * Checks the camera's conversions between world, screen and ray, and the lookup of the main
 * camera. The conversions are tested as round trips from turned and moved cameras, then against
 * fixed numbers from a camera at the origin, so that two errors which cancel out in a round trip
 * still show. The screen is 1280 by 720 until a test gives the renderer another size.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

using test::TestWorld;

// Passing false for main leaves the object untagged, which makes a camera that can draw but that
// Camera::Main does not return.
Camera& MakeCamera(TestWorld& w, const std::string& name = "Camera", bool main = true) {
    GameObject& go = w.Create(name);
    if (main) go.SetTag("MainCamera");
    return go.AddComponent<Camera>();
}

TEST(Camera, ScreenPointsOnAScreenRayComeBackToTheSamePixel) {
    TestWorld w;
    Camera& camera = MakeCamera(w);
    camera.transform().SetPosition({1.0f, 2.0f, -3.0f});
    camera.transform().SetEulerAngles({10.0f, 30.0f, 5.0f});
    // The corners and off-centre pixels matter here: at the centre a wrong aspect or field of view
    // would not show.
    for (Vector2 pixel : {Vector2{0, 0}, Vector2{640, 360}, Vector2{1279, 719}, Vector2{100, 600}, Vector2{1000, 20}}) {
        for (float distance : {0.5f, 10.0f, 250.0f}) {
            const Ray ray = camera.ScreenPointToRay(pixel);
            const Vector3 back = camera.WorldToScreenPoint(ray.GetPoint(distance));
            EXPECT_NEAR(back.x, pixel.x, 0.02f) << "pixel " << pixel.x << "," << pixel.y << " at " << distance;
            EXPECT_NEAR(back.y, pixel.y, 0.02f) << "pixel " << pixel.x << "," << pixel.y << " at " << distance;
            EXPECT_GT(back.z, 0.0f) << "a point on the ray is in front of the camera";
        }
    }
}

TEST(Camera, WorldPointsComeBackFromTheirScreenPoints) {
    TestWorld w;
    Camera& camera = MakeCamera(w);
    camera.transform().SetPosition({-4.0f, 1.0f, 2.0f});
    camera.transform().SetEulerAngles({-20.0f, 200.0f, 0.0f});
    for (Vector3 world : {Vector3{-4, 1, -8}, Vector3{-10, 5, -20}, Vector3{0, -3, -5}}) {
        // The z of a screen point is its depth in front of the camera. The way back needs it, as a
        // pixel alone only fixes a ray.
        const Vector3 screen = camera.WorldToScreenPoint(world);
        const Vector3 back = camera.ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f) << "world " << world.x << "," << world.y << "," << world.z;
    }
}

TEST(Camera, ScreenCentreLooksAlongForwardWithRightAndUpOnScreen) {
    TestWorld w;
    Camera& camera = MakeCamera(w);
    // The camera is untouched, at the origin and looking along +Z, so world coordinates are also
    // camera coordinates and a depth of 10 comes straight from z.
    const Vector3 ahead = camera.WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(ahead.x, 640.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 360.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 10.0f, 1e-4f);
    // Left-handed, +X right, +Y up; the screen's origin is bottom-left.
    EXPECT_GT(camera.WorldToScreenPoint({1, 0, 10}).x, 640.0f);
    EXPECT_GT(camera.WorldToScreenPoint({0, 1, 10}).y, 360.0f);
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -10}).z, 0.0f) << "behind the camera";
    const Ray ray = camera.ScreenPointToRay(Vector2{640, 360});
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
    // The ray starts on the near plane, not at the camera's position, so distances along it count
    // from there.
    EXPECT_NEAR(ray.origin.z, camera.nearClipPlane(), 1e-5f);
}

TEST(Camera, FieldOfViewIsVerticalAndTheScreenSizeComesFromTheRenderer) {
    TestWorld w;
    Camera& camera = MakeCamera(w);
    camera.SetFieldOfView(90.0f);
    w.scene.System<Renderer>().SetScreenSize({800, 600});
    // With 90 degrees vertically, a point 45 degrees up sits on the top edge.
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 10, 10}).y, 600.0f, 1e-2f);
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, 10}).x, 400.0f, 1e-3f);
    EXPECT_NEAR(camera.aspect(), 800.0f / 600.0f, 1e-6f);
}

TEST(Camera, MainIsTheEnabledCameraTaggedMainCamera) {
    TestWorld w;
    MakeCamera(w, "Side", false);
    Camera& main = MakeCamera(w, "Main", true);
    EXPECT_EQ(Camera::Main(w.scene), &main);
    EXPECT_EQ(Camera::Main(), &main) << "the current scene's";
    // With the tagged camera off, the enabled Side camera is still not returned by Main, while the
    // renderer falls back on it. Code that calls Main must therefore handle null even when
    // something is being drawn.
    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(w.scene), nullptr) << "an untagged camera is never the main camera";
    EXPECT_NE(w.scene.System<Renderer>().mainCamera(), nullptr) << "but the renderer still draws with it";
}

}  // namespace
}  // namespace rb
