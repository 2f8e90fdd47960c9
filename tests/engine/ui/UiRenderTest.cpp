// The UI drawn by the real renderer into a real GL context (Mesa under Xvfb in `make test`, or SDL's
// offscreen driver): a panel with a title, a half-filled bar and a button, checked by probing
// pixels. No GL context is a failure: the game's screens need one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

struct Rgb {
    int r, g, b;
};

class UiRender : public ::testing::Test {
protected:
    // The order matters: the device needs an open window, and the renderer gets its device before
    // the first frame. Input is told the renderer's screen size so that both work in the same
    // pixels. A failed ASSERT returns from here and the test body is skipped, but TearDown still
    // runs, where resetting an empty pointer does nothing.
    void SetUp() override {
        std::string error;
        Window::Options options;
        options.title = "UI test screen";
        options.visible = false;
        options.resizable = false;
        options.vsync = false;
        window = Window::Open(options, &error);
        ASSERT_NE(window, nullptr) << "no OpenGL 3.3 window: " << error;
        auto device = GlDevice::Create(*window, &error);
        ASSERT_TRUE(device) << error;
        world = std::make_unique<test::TestWorld>();
        renderer = &world->scene.System<Renderer>();
        renderer->AttachDevice(std::move(device));
        world->scene.System<InputSystem>().SetScreenSize(renderer->screenSize());
        world->loop.SetRenderEnabled(true);
    }
    void TearDown() override {
        world.reset();  // the renderer's device goes before its window
        window.reset();
    }

    // An element laid out in pixels from the canvas's lower-left corner.
    GameObject& Element(const std::string& name, Transform& parent, Vector2 lo, Vector2 hi) {
        GameObject& go = world->Create(name, &parent);
        auto& rt = go.AddComponent<RectTransform>();
        // With anchors and pivot at the lower left, the anchored position is that corner's offset
        // within the parent: the title at (0, 390) in a panel at (100, 110) starts at (100, 500)
        // on screen.
        rt.SetAnchors({0, 0}, {0, 0});
        rt.SetPivot({0, 0});
        rt.SetSizeDelta(hi - lo);
        rt.SetAnchoredPosition(lo);
        return go;
    }

    Rgb At(int x, int y) const {  // screen pixels, origin bottom-left
        // Rows of the shot run from the top down, so y is flipped: in a picture 720 high, y 0
        // reads row 719. The pixel is packed as red, green, blue, alpha from the high byte down,
        // and alpha is dropped.
        const uint32_t p = shot.PixelAt(x, shot.height - 1 - y);
        return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF)};
    }
    static bool Near(Rgb a, Rgb b, int tolerance = 12) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
    static std::string Show(Rgb c) { return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")"; }
    // `lo` is included and `hi` is not, so (100, 500) to (700, 580) covers 600 * 80 = 48000
    // pixels.
    int Count(Vector2Int lo, Vector2Int hi, bool (*test)(Rgb)) const {
        int n = 0;
        for (int y = lo.y; y < hi.y; ++y)
            for (int x = lo.x; x < hi.x; ++x) n += test(At(x, y)) ? 1 : 0;
        return n;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<test::TestWorld> world;
    // Belongs to the world's scene, so it must not be used once TearDown has reset the world.
    Renderer* renderer = nullptr;
    ImageData shot;
};

TEST_F(UiRender, APanelWithTextAFilledBarAndAButtonAppearsOnScreen) {
    GameObject& root = world->Create("Canvas");
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.SetScaleMode(CanvasScaleMode::ConstantPixelSize);  // canvas units are pixels here
    Transform& top = root.transform();

    Image& panel = Element("panel", top, {100, 110}, {700, 610}).AddComponent<Image>();
    panel.SetSprite(RoundedRectSprite(24));
    panel.SetType(ImageType::Sliced);
    panel.SetColor({0.1f, 0.15f, 0.3f, 1.0f});

    Text& title = Element("title", panel.transform(), {0, 390}, {600, 470}).AddComponent<Text>();
    title.SetText("Roadblaze UI");
    title.SetFontSize(56);
    title.SetOutline({0, 0, 0, 1}, 2);

    Element("bar", panel.transform(), {50, 290}, {550, 330}).AddComponent<Image>().SetColor({0.3f, 0.3f, 0.3f, 1});
    // Same rectangle as the grey bar and created after it, so it is drawn over it. The bar spans x
    // 150..650 on screen; at 0.5 the fill ends at x 400, between the probes at 250 and 550.
    Image& fill = Element("fill", panel.transform(), {50, 290}, {550, 330}).AddComponent<Image>();
    fill.SetColor({0.1f, 0.8f, 0.2f, 1});
    fill.SetType(ImageType::Filled);
    fill.SetFillAmount(0.5f);

    GameObject& buttonObject = Element("button", panel.transform(), {150, 50}, {450, 150});
    buttonObject.AddComponent<Image>().SetColor({0.85f, 0.15f, 0.1f, 1});
    buttonObject.AddComponent<Button>();
    Text& label = Element("label", buttonObject.transform(), {0, 0}, {300, 100}).AddComponent<Text>();
    label.SetText("PLAY");
    label.SetFontSize(48);
    label.SetColor(Color::Black());

    world->Frame();
    std::string error;
    ASSERT_TRUE(renderer->ReadPixels(shot, &error)) << error;
    // Saved before the probes, so that a failed one can name a picture to look at.
    const std::string path = std::string(RB_TEST_BINARY_DIR) + "/ui_test_screen.png";
    EXPECT_TRUE(WritePng(path, shot, &error)) << error;

    // Sampled to the upper right of the panel, so the corner probe compares with whatever
    // background is drawn rather than with a fixed colour.
    const Rgb sky = At(900, 650);
    struct Probe {
        const char* what;
        Vector2Int at;
        Rgb expected;
    };
    // Expected channels are the set colours times 255, rounded: 0.1, 0.15, 0.3 become 26, 38, 77.
    // The button probe is 20 pixels in from its corner at (250, 160), away from the centred label.
    const Probe probes[] = {
        {"panel", {130, 300}, {26, 38, 77}},
        {"the panel's rounded corner lets the sky through", {101, 111}, sky},
        {"filled half of the bar", {250, 420}, {26, 204, 51}},
        {"empty half of the bar", {550, 420}, {77, 77, 77}},
        {"button", {270, 180}, {217, 38, 26}},
    };
    for (const Probe& p : probes)
        EXPECT_TRUE(Near(At(p.at.x, p.at.y), p.expected)) << p.what << ": " << Show(At(p.at.x, p.at.y)) << " in " << path;

    // Text: a fair share of letter pixels in the title's band, but far from all of it.
    const int bright = Count({100, 500}, {700, 580}, [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; });
    EXPECT_GT(bright, 1500) << "the title's white letters";
    // A third of the band, 16000 pixels, is the upper limit: a solid white block would pass the
    // lower one as well.
    EXPECT_LT(bright, 600 * 80 / 3);
    const int dark = Count({250, 160}, {550, 260}, [](Rgb c) { return c.r < 40 && c.g < 40 && c.b < 40; });
    EXPECT_GT(dark, 800) << "the button's black label";
    EXPECT_LT(dark, 300 * 100 / 2);
}

}  // namespace
}  // namespace rb
