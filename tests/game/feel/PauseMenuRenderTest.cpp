// The pause menu drawn with OpenGL (Mesa under Xvfb in `make test`): the picture is looked at
// before and after pausing. No GL context is a failure, not a skip: the game needs one.
#include <gtest/gtest.h>

#include "engine/render/Overlay2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/Window.h"
#include "game/feel/SettingsScreen.h"
#include "tests/game/feel/FeelWorld.h"

namespace rb {
namespace {

struct Rgb {
    int r, g, b;
};

Rgb At(const ImageData& image, Vector2 screen) {
    // Screen pixels count up from the bottom; picture rows count down from the top.
    const int x = std::clamp(static_cast<int>(screen.x), 0, image.width - 1);
    const int y = std::clamp(image.height - 1 - static_cast<int>(screen.y), 0, image.height - 1);
    const uint32_t p = image.PixelAt(x, y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255)};
}

// A point inside the button's face, clear of its caption.
Vector2 Face(const Button& button) {
    const Rect r = button.gameObject().GetComponent<RectTransform>()->ScreenBounds();
    return {r.min.x + 0.05f * r.size.x, r.center().y};
}

TEST(PauseMenuRender, ThePauseMenuIsDrawnOverTheGame) {
    Window::Options options;
    options.visible = false;
    options.vsync = false;
    std::string error;
    std::unique_ptr<Window> window = Window::Open(options, &error);
    ASSERT_NE(window, nullptr) << "no OpenGL 3.3 window: " << error;
    std::unique_ptr<GlDevice> device = GlDevice::Create(*window, &error);
    ASSERT_NE(device, nullptr) << error;
    {
        test::FeelWorld f(false);
        Renderer& renderer = f.world.scene.System<Renderer>();
        renderer.AttachDevice(std::move(device));
        struct Detach {  // GL objects go before the context
            Renderer& renderer;
            ~Detach() { renderer.AttachDevice(nullptr); }
        } detach{renderer};
        f.world.loop.SetRenderEnabled(true);
        f.world.scene.System<InputSystem>().SetScreenSize(window->drawableSize());  // as the window's driver does
        f.Place();
        f.world.RunFrames(3);

        ImageData before, after;
        ASSERT_TRUE(renderer.ReadPixels(before, &error)) << error;
        EXPECT_TRUE(WritePng(std::string(RB_TEST_BINARY_DIR) + "/pause_menu_before.png", before, &error)) << error;
        const Vector2 corner{8.0f, 8.0f};
        const Vector2 resume = Face(*f.pause().resumeButton());
        const Vector2 pauseButton = Face(*f.pause().pauseButton());
        const Rgb sky = At(before, corner);
        EXPECT_LT(std::abs(At(before, resume).g - sky.g) + std::abs(At(before, resume).r - sky.r), 6)
            << "no menu before the pause";
        const Rgb button = At(before, pauseButton);
        EXPECT_LT(button.r + button.g + button.b, sky.r + sky.g + sky.b - 60) << "the dark pause button is there";

        f.pause().Pause();
        f.world.RunFrames(3);
        ASSERT_TRUE(renderer.ReadPixels(after, &error)) << error;
        EXPECT_TRUE(WritePng(std::string(RB_TEST_BINARY_DIR) + "/pause_menu.png", after, &error)) << error;

        const Rgb green = At(after, resume);  // #3FA34D
        EXPECT_NEAR(green.r, 0x3F, 4);
        EXPECT_NEAR(green.g, 0xA3, 4);
        EXPECT_NEAR(green.b, 0x4D, 4);
        const Rgb shaded = At(after, corner);  // black at 0xB0 over the sky
        const float keep = 1.0f - 0xB0 / 255.0f;
        EXPECT_NEAR(shaded.r, sky.r * keep, 4);
        EXPECT_NEAR(shaded.g, sky.g * keep, 4);
        EXPECT_NEAR(shaded.b, sky.b * keep, 4);
        const Rgb gone = At(after, pauseButton);
        EXPECT_NEAR(gone.g, sky.g * keep, 4) << "the pause button hides behind nothing: it is gone";

        // The settings screen takes the menu's place.
        f.Tap(*f.pause().settingsButton());
        f.world.RunFrames(2);
        ImageData settings;
        ASSERT_TRUE(renderer.ReadPixels(settings, &error)) << error;
        EXPECT_TRUE(WritePng(std::string(RB_TEST_BINARY_DIR) + "/settings_screen.png", settings, &error)) << error;
        const Rgb back = At(settings, Face(*f.pause().settings()->backButton()));
        EXPECT_NEAR(back.g, 0xA3, 4) << "the back button";
        EXPECT_NE(At(settings, resume).g, green.g) << "the menu's buttons are gone";
    }
}

}  // namespace
}  // namespace rb
