// Draws the showcase with OpenGL (Mesa's llvmpipe under Xvfb in `make test`, or SDL's offscreen
// driver) and looks at the picture. No GL context is a failure, not a skip: the game needs one.
#include <gtest/gtest.h>

#include <set>

#include "engine/content/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/Window.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

using test::TestWorld;

// Channels from 0 to 255, held as signed ints so that differences between them can go below zero.
struct Rgb {
    int r, g, b;
};

// Reads the picture at a point as WorldToScreenPoint gives it; z is ignored. In a picture 720
// high, screen y 715 is row 4 and screen y 0 is row 719. Points outside are clamped, so they read
// the nearest edge pixel instead of memory beyond the picture.
Rgb At(const ImageData& image, const Vector3& screen) {
    // Screen pixels count up from the bottom; picture rows count down from the top.
    const int x = std::clamp(static_cast<int>(screen.x), 0, image.width - 1);
    const int y = std::clamp(image.height - 1 - static_cast<int>(screen.y), 0, image.height - 1);
    const uint32_t p = image.PixelAt(x, y);
    // A packed pixel holds red in its top byte, then green, then blue, with alpha in the lowest.
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255)};
}

// Gives each test a hidden window, a GL device made from it and a world that draws with that
// device. They are built in this order because each needs the one before, and taken down in
// reverse.
class GlRender : public ::testing::Test {
protected:
    void SetUp() override {
        Window::Options options;
        options.visible = false;
        // Without vsync the frames do not wait for a display.
        options.vsync = false;
        std::string error;
        window = Window::Open(options, &error);
        ASSERT_NE(window, nullptr) << "no OpenGL 3.3 window: " << error;
        auto device = GlDevice::Create(*window, &error);
        ASSERT_NE(device, nullptr) << error;
        world = std::make_unique<TestWorld>();
        world->scene.System<Renderer>().AttachDevice(std::move(device));
        world->loop.SetRenderEnabled(true);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when an ASSERT has ended SetUp early, so world may still
        // be null here.
        if (world) world->scene.System<Renderer>().AttachDevice(nullptr);  // GL objects go before the context
        world.reset();
        window.reset();
    }
    Renderer& renderer() { return world->scene.System<Renderer>(); }

    // Declared before world, so that the default destruction order, too, would end the world
    // before its window.
    std::unique_ptr<Window> window;
    std::unique_ptr<TestWorld> world;
};

TEST_F(GlRender, TheShowcaseShowsSkyAndLitCarsOnTheRoad) {
    const SceneLoadResult loaded = world->scene.System<SceneManager>().LoadScene("showcase");
    ASSERT_TRUE(loaded.ok()) << loaded.errors.ToString();
    world->RunUntil(5.0f);  // past the rig switch and its blend
    ImageData image;
    std::string error;
    ASSERT_TRUE(renderer().ReadPixels(image, &error)) << error;
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 720);
    // The picture is written out before the checks on its colours, so it is there to look at when
    // one of them fails.
    EXPECT_TRUE(WritePng(std::string(RB_TEST_BINARY_DIR) + "/showcase.png", image, &error)) << error;

    const Camera& camera = *Camera::Main(world->scene);
    const Color sky = camera.backgroundColor();
    // Five pixels below the top edge, where nothing but the background should be; the margin of 2
    // leaves room for rounding to bytes.
    const Rgb top = At(image, {640, 715, 0});
    EXPECT_NEAR(top.r, sky.r * 255, 2);
    EXPECT_NEAR(top.g, sky.g * 255, 2);
    EXPECT_NEAR(top.b, sky.b * 255, 2);

    // The rear faces of the cars' bodies, where the camera sees them.
    struct Car {
        const char* body;
        int channel;  // 0 red, 2 blue: the channel the paint is strongest in
    };
    for (auto [body, channel] : {Car{"Cars/Car Red/Body", 0}, Car{"Cars/Car Blue/Body", 2}}) {
        const Transform& t = world->scene.Find(body)->transform();
        // The point is in the body's own space, where -0.5 in z is the back of a mesh one unit
        // long. The body's transform then brings in its size, place and turn, so the check follows
        // the car wherever it has driven.
        const Vector3 screen = camera.WorldToScreenPoint(t.TransformPoint({0, 0, -0.5f}));
        const Rgb c = At(image, screen);
        const int paint[3] = {c.r, c.g, c.b};
        EXPECT_GT(paint[channel], 90) << body << " is lit";
        for (int other = 0; other < 3; ++other) {
            if (other != channel) {
                // The lead over both other channels tells paint from mere brightness: a white or
                // grey pixel could pass the limit of 90 but not this.
                EXPECT_GT(paint[channel], paint[other] + 50) << body << " shows its paint";
            }
        }
    }

    // Every 16th pixel each way gives 80 * 45 = 3600 samples. The shift drops alpha, so only
    // differences in colour count.
    std::set<uint32_t> colours;
    for (int y = 0; y < image.height; y += 16)
        for (int x = 0; x < image.width; x += 16) colours.insert(image.PixelAt(x, y) >> 8);
    EXPECT_GT(colours.size(), 50u) << "not a blank frame";
    EXPECT_GT(renderer().stats().drawCalls, 3);
    EXPECT_LT(renderer().stats().drawCalls, 20) << "renderers are batched";
}

TEST_F(GlRender, TheOverlayIsDrawnOverTheSceneWithItsPicture) {
    GameObject& cam = world->Create("Main Camera");
    cam.SetTag("MainCamera");
    // Black behind the overlay keeps the sums simple: whatever a quad adds is what the picture
    // shows.
    cam.AddComponent<Camera>().SetBackgroundColor(Color::Black());
    ImageData checker;
    checker.width = 2;
    checker.height = 2;
    // Four RGBA pixels, top row first: red and green, then blue and white.
    checker.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    // Unfiltered, each of the four pixels fills a plain 100 by 100 square of the quad below.
    // Filtering would mix the colours near the sample points.
    checker.filterLinear = false;
    world->scene.System<Overlay2D>().AddQuad(&checker, {100, 100}, {300, 300}, Color::White());
    // A quad without a picture shows its plain colour. Green at alpha 0.5 over black comes to
    // 127.5, which the tolerance of the comparison below takes in.
    world->scene.System<Overlay2D>().AddQuad(nullptr, {400, 100}, {500, 200}, Color{0, 1, 0, 0.5f});
    world->Frame();
    ImageData image;
    std::string error;
    ASSERT_TRUE(renderer().ReadPixels(image, &error)) << error;
    const auto is = [](Rgb c, int r, int g, int b) { return std::abs(c.r - r) < 3 && std::abs(c.g - g) < 3 && std::abs(c.b - b) < 3; };
    EXPECT_TRUE(is(At(image, {150, 250, 0}), 255, 0, 0)) << "the picture's top-left is red";
    EXPECT_TRUE(is(At(image, {250, 250, 0}), 0, 255, 0));
    EXPECT_TRUE(is(At(image, {150, 150, 0}), 0, 0, 255)) << "its bottom-left is blue";
    EXPECT_TRUE(is(At(image, {450, 150, 0}), 0, 128, 0)) << "half see-through green over black";
    EXPECT_TRUE(is(At(image, {700, 400, 0}), 0, 0, 0));
}

}  // namespace
}  // namespace rb
