/*
 * Verifies how canvases and anchored rectangles turn into screen positions. A canvas derives a
 * scale from the screen size, each element is placed from its anchor in the parent's rectangle
 * plus an offset in canvas units, and the result has to agree with the element's Transform. Tests
 * change the screen, the hierarchy, offsets or the Transform, then compare with positions worked
 * out by hand. Most run a frame first so that the layout is up to date, but some leave it out on
 * purpose to show that a change counts at once.
 */
#include <cmath>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "tests/engine/ui/UiTestScene.h"

namespace rb {
namespace {

using test::UiScene;

// Only builds the text of a failure message, with the actual value first and the expected one
// second. Close does the comparing.
std::string Near(Vector2 a, Vector2 b) { return "(" + std::to_string(a.x) + ", " + std::to_string(a.y) + ") vs (" + std::to_string(b.x) + ", " + std::to_string(b.y) + ")"; }
// Compares each axis on its own with a strict limit. A NaN on either side makes the comparison
// false, so it fails the test.
bool Close(Vector2 a, Vector2 b, float eps = 1e-3f) { return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps; }

class Layout : public UiScene {};

TEST_F(Layout, AnchoredCornersStayInCornersAtEveryResolution) {
    struct Corner {
        const char* name;
        Vector2 anchor;  // also the pivot: the corner of the element that sits at the screen corner
        Vector2 offset;  // inwards from the corner, canvas units
    };
    const Corner corners[] = {{"lower-left", {0, 0}, {20, 20}},
                              {"lower-right", {1, 0}, {-20, 20}},
                              {"upper-left", {0, 1}, {20, -20}},
                              {"upper-right", {1, 1}, {-20, -20}}};
    // The anchor is passed as the pivot too, so screenPosition is the element's own corner and no
    // half sizes enter the expected value.
    for (const Corner& c : corners) Element(c.name, nullptr, c.anchor, c.offset, {100, 50}, c.anchor);
    GameObject& stretched = Element("stretched");
    stretched.GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    // With anchors on opposite corners, the size delta is added to the parent's size, so zero
    // means exactly as large as the parent.
    stretched.GetComponent<RectTransform>()->SetSizeDelta({0, 0});

    const Vector2Int screens[] = {{1920, 1080}, {1280, 720}, {2560, 1080}, {1080, 1920}};
    for (Vector2Int screen : screens) {
        SetScreen(screen.x, screen.y);
        world.Frame();
        const Vector2 size = Vector2(screen);
        // Halfway between width and height, in log space.
        const float scale = std::sqrt(size.x / 1920.0f * size.y / 1080.0f);
        const std::string at = std::to_string(screen.x) + "x" + std::to_string(screen.y);
        EXPECT_NEAR(canvas.scaleFactor(), scale, 1e-5f) << at;
        for (const Corner& c : corners) {
            const RectTransform& rt = *world.scene.Find(std::string("Canvas/") + c.name)->GetComponent<RectTransform>();
            // The anchor is a fraction of the screen in pixels, while the offset is in canvas
            // units and has to be scaled. For the upper-right corner at 1280x720: 1280 - 20 * 2/3
            // = 1266.67.
            const Vector2 expected = c.anchor * size + c.offset * scale;
            EXPECT_TRUE(Close(rt.screenPosition(), expected)) << at << " " << c.name << ": " << Near(rt.screenPosition(), expected);
            EXPECT_TRUE(Close(Vector2(rt.transform().position()), expected)) << at << " " << c.name << ": the Transform agrees";
            const Rect bounds = rt.ScreenBounds();
            EXPECT_NEAR(bounds.width(), 100 * scale, 1e-3f) << at << " " << c.name;
            EXPECT_NEAR(bounds.height(), 50 * scale, 1e-3f) << at << " " << c.name;
        }
        const Rect full = stretched.GetComponent<RectTransform>()->ScreenBounds();
        EXPECT_TRUE(Close(full.min, {0, 0}) && Close(full.max(), size)) << at << ": a stretched element covers the screen";
    }
}

// Reads its marker's screen position when it wakes, as an aim reads its crosshair.
class PositionReader final : public Component {
public:
    Ref<RectTransform> _marker;
    // Starts at a value no correct layout gives here, so an Awake that never ran is noticed.
    Vector2 seen{-1.0f};
    void Fields(FieldVisitor& v) override { v("_marker", _marker); }

protected:
    // Goes through the Transform rather than the RectTransform, so the layout must already have
    // been written there when this runs.
    void Awake() override { seen = Vector2(_marker->transform().position()); }
};
const ComponentRegistration<PositionReader> kPositionReader{"LayoutTest.PositionReader"};

TEST(LayoutOnLoad, ACanvasIsLaidOutBeforeWhatWakesBelowIt) {
    test::TestWorld world;
    // Has to be set before Instantiate, since no frame follows in which the canvas could pick up a
    // new size.
    world.scene.System<InputSystem>().SetScreenSize({960, 540});
    GameObject& root = world.scene.CreateTemplate("Hud");
    root.AddComponent<RectTransform>();  // as content lists it
    root.AddComponent<Canvas>();
    GameObject& marker = world.Create("marker", &root.transform());
    auto& rt = marker.AddComponent<RectTransform>();
    rt.SetAnchors({1, 1}, {1, 1});
    rt.SetAnchoredPosition({-100, -100});
    auto& reader = world.Create("reader", &root.transform()).AddComponent<PositionReader>();
    reader._marker = &rt;

    // The copy wakes inside this call, so canvas and marker have to be laid out before the
    // reader's Awake.
    GameObject& hud = world.scene.Instantiate(root);
    const auto& copy = *hud.transform().Find("reader")->gameObject().GetComponent<PositionReader>();
    // The screen is half of 1920x1080 on both axes, so the scale is 0.5 and the offset of 100
    // units becomes 50 pixels: (910, 490).
    EXPECT_TRUE(Close(copy.seen, {960 - 50, 540 - 50})) << Near(copy.seen, {910, 490});
}

TEST_F(Layout, CanvasScaleFollowsWidthHeightOrAConstant) {
    // Width and height are chosen to disagree: 1280/1920 is 2/3 while 1080/1080 is 1, so each
    // match value gives a different scale.
    SetScreen(1280, 1080);
    struct Case {
        CanvasScaleMode mode;
        float match;
        float factor;
        float expected;
    };
    // Match 0 follows the width and 1 the height. At 0.5 the scale is the geometric mean, sqrt(2/3
    // * 1), about 0.816. The constant mode takes the given factor and disregards the screen.
    const Case cases[] = {{CanvasScaleMode::ScaleWithScreenSize, 0.0f, 1, 1280.0f / 1920.0f},
                          {CanvasScaleMode::ScaleWithScreenSize, 1.0f, 1, 1.0f},
                          {CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1, std::sqrt(1280.0f / 1920.0f)},
                          {CanvasScaleMode::ConstantPixelSize, 0.0f, 1.5f, 1.5f}};
    for (const Case& c : cases) {
        canvas.SetScaleMode(c.mode);
        canvas.SetMatchWidthOrHeight(c.match);
        canvas.SetScaleFactor(c.factor);
        world.Frame();
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-5f) << "match " << c.match << " factor " << c.factor;
        EXPECT_NEAR(canvasObject.transform().localScale().x, c.expected, 1e-5f) << "match " << c.match;
        // The canvas size is the screen measured in canvas units, so a smaller scale makes it
        // larger: 1280 / (2/3) = 1920.
        EXPECT_NEAR(canvas.canvasSize().x, 1280.0f / c.expected, 1e-2f) << "match " << c.match;
    }
}

TEST_F(Layout, ChildrenAreLaidOutInTheirParentsRectangle) {
    GameObject& panel = Element("panel", nullptr, {0, 0}, {400, 300}, {400, 200});
    GameObject& child = Element("child", &panel.transform(), {1, 1}, {-10, -10}, {50, 20}, {1, 1});
    world.Frame();
    // The panel spans (200..600, 200..400); the child's upper-right corner sits 10 inside its own.
    EXPECT_TRUE(Close(child.GetComponent<RectTransform>()->screenPosition(), {590, 390}));

    // Growing the parent moves a child anchored to its corner at once.
    panel.GetComponent<RectTransform>()->SetSizeDelta({600, 200});
    // The panel grows about its centre at 400, so it now spans 100..700 and the child's corner
    // sits at 700 - 10 = 690. No frame is run in between.
    EXPECT_TRUE(Close(child.GetComponent<RectTransform>()->screenPosition(), {690, 390}))
        << Near(child.GetComponent<RectTransform>()->screenPosition(), {690, 390});
}

TEST_F(Layout, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform& rt = *Element("knob", nullptr, {0.5f, 0.5f}, {0, 0}, {40, 40}).GetComponent<RectTransform>();
    world.Frame();
    rt.transform().SetPosition({1000, 600, 0});  // as a joystick knob follows the finger
    // The anchor is the middle of the screen, (960, 540), so the new position lies (40, 60) from
    // it.
    EXPECT_TRUE(Close(rt.anchoredPosition(), {40, 60})) << Near(rt.anchoredPosition(), {40, 60});
    world.Frame();
    EXPECT_TRUE(Close(rt.screenPosition(), {1000, 600})) << "layout keeps the moved position";
    SetScreen(960, 540);
    world.Frame();
    // At half the screen size the offset of (40, 60) canvas units becomes (20, 30) pixels from the
    // new middle, (480, 270).
    EXPECT_TRUE(Close(rt.screenPosition(), {480 + 20, 270 + 30})) << Near(rt.screenPosition(), {500, 300});
}

TEST_F(Layout, ReparentingKeepsTheScreenPositionOrTheAnchoredPositionAsAsked) {
    GameObject& left = Element("left", nullptr, {0, 0}, {300, 300}, {400, 400});
    GameObject& right = Element("right", nullptr, {0, 0}, {1300, 500}, {600, 600});
    RectTransform& card = *Element("card", &left.transform(), {0, 0}, {50, 60}, {40, 40}).GetComponent<RectTransform>();
    world.Frame();
    // The left panel is 400 wide around (300, 300), so its lower-left corner is (100, 100) and the
    // card stands (50, 60) from it.
    EXPECT_TRUE(Close(card.screenPosition(), {150, 160}));

    // With true the screen position is kept and the anchored position recomputed. The right
    // panel's corner is (1300 - 300, 500 - 300) = (1000, 200), which makes the anchored position
    // (-850, -40).
    card.transform().SetParent(&right.transform(), true);
    world.Frame();
    EXPECT_TRUE(Close(card.screenPosition(), {150, 160})) << "kept on screen: " << Near(card.screenPosition(), {150, 160});
    EXPECT_TRUE(Close(card.anchoredPosition(), {150 - 1000, 160 - 200})) << "measured from the new parent's corner";

    card.SetAnchoredPosition({50, 60});
    // With false the anchored position is kept, so the card moves on screen along with its new
    // parent's corner.
    card.transform().SetParent(&left.transform(), false);
    world.Frame();
    EXPECT_TRUE(Close(card.anchoredPosition(), {50, 60})) << "the local pose kept";
    EXPECT_TRUE(Close(card.screenPosition(), {150, 160}));
}

TEST_F(Layout, OffsetMinMovesTheLowerLeftEdgeOnly) {
    GameObject& go = Element("button", nullptr, {0, 0}, {500, 500}, {200, 100});
    RectTransform& rt = *go.GetComponent<RectTransform>();
    world.Frame();
    const Rect before = rt.ScreenBounds();
    // The element spans 400..600 by 450..550. Its anchor is the screen's origin, so offsetMin
    // equals the lower-left corner on screen.
    EXPECT_TRUE(Close(rt.offsetMin(), {400, 450}));
    // Moving only this edge has to change size and position together: the height grows from 100 to
    // 180, and the centre drops by 40.
    rt.SetOffsetMin({rt.offsetMin().x, rt.offsetMin().y - 80});  // the bottom edge stretches down
    const Rect after = rt.ScreenBounds();
    EXPECT_TRUE(Close(after.max(), before.max())) << "the upper-right corner stays";
    EXPECT_TRUE(Close(after.min, before.min - Vector2(0, 80))) << Near(after.min, before.min - Vector2(0, 80));
    EXPECT_TRUE(Close(rt.offsetMin(), {400, 370}));
}

TEST_F(Layout, ScaleAndRotationComeFromTheTransform) {
    GameObject& go = Element("turned", nullptr, {0, 0}, {1000, 500}, {200, 100});
    go.transform().SetLocalEulerAngles({0, 0, 90});
    go.transform().SetLocalScale({2, 2, 1});
    world.Frame();
    const Rect bounds = go.GetComponent<RectTransform>()->ScreenBounds();
    // Scaling makes 200x100 into 400x200, and the quarter turn swaps the sides to 200x400. The
    // tolerance is wider because the rotation adds rounding.
    EXPECT_TRUE(Close(bounds.size, {200, 400}, 1e-2f)) << Near(bounds.size, {200, 400});
    // The rectangle turns and grows about its pivot in the middle, so the centre does not move.
    EXPECT_TRUE(Close(bounds.center(), {1000, 500}, 1e-2f));
}

}  // namespace
}  // namespace rb
