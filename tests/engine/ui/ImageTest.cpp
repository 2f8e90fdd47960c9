/*
 * Checks what UI images put into the overlay's vertex list after a frame. Tests place elements on
 * a canvas, change their settings, run a frame so the geometry is rebuilt, and then read batches
 * and vertices back. Shapes are judged by bounds and area for one texture, while draw order,
 * colour and UVs are read from vertex positions in the list. Coordinates are screen units with y
 * pointing up, and a plain rectangle takes two triangles, or six vertices.
 */
#include <cmath>
#include <limits>
#include <string>

#include "tests/engine/ui/UiTestScene.h"

namespace rb {
namespace {

using test::UiScene;

// DrawnWith reduces the overlay's triangles to a few numbers, so a test can check a shape without
// depending on how it is split into triangles.
class Images : public UiScene {
protected:
    // Screen-space bounds and total area of the triangles drawn with `texture`.
    struct Drawn {
        // The bounds start inverted so that the first vertex replaces both. If nothing is drawn
        // they stay inverted, so an empty result is recognised by vertices == 0.
        Vector2 min{std::numeric_limits<float>::max()};
        Vector2 max{std::numeric_limits<float>::lowest()};
        float area = 0.0f;
        int vertices = 0;
    };
    Drawn DrawnWith(const ImageData* texture) {
        Drawn d;
        for (const OverlayBatch& b : overlay().batches()) {
            if (b.texture != texture) continue;
            // Vertices come as an unindexed triangle list, so each group of three is one triangle.
            for (uint32_t i = 0; i < b.vertexCount; i += 3) {
                const OverlayVertex* v = &overlay().vertices()[b.firstVertex + i];
                for (int k = 0; k < 3; ++k) {
                    d.min = glm::min(d.min, v[k].position);
                    d.max = glm::max(d.max, v[k].position);
                }
                const Vector2 e1 = v[1].position - v[0].position, e2 = v[2].position - v[0].position;
                // Half the cross product of two edges is the triangle's area. The absolute value
                // makes winding irrelevant, and overlapping triangles count twice, so a wrong
                // overlap shows up as too much area.
                d.area += std::abs(e1.x * e2.y - e1.y * e2.x) * 0.5f;
            }
            d.vertices += static_cast<int>(b.vertexCount);
        }
        return d;
    }
};

TEST_F(Images, FillAmountIsKeptWithinZeroAndOne) {
    Image& image = ImageAt("bar", {500, 500}, {200, 20});
    struct Case {
        float set, expected;
    };
    // NaN has to become 0. It compares false with both limits, so an ordinary clamp would let it
    // through, and it would then spread into the vertex positions.
    const Case cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {1.7f, 1.0f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 1.0f}};
    for (const Case& c : cases) {
        image.SetFillAmount(c.set);
        EXPECT_EQ(image.fillAmount(), c.expected) << "set " << c.set;
    }
}

TEST_F(Images, AFilledBarDrawsOnlyItsFilledPart) {
    auto sprite = SolidSprite();
    Image& image = ImageAt("bar", {500, 500}, {200, 20});  // spans x 400..600, y 490..510
    image.SetSprite(sprite);
    image.SetType(ImageType::Filled);
    struct Case {
        FillMethod method;
        int origin;
        float amount;
        Vector2 min, max;
    };
    // A quarter of the 200 wide bar is 50, so it covers 400..450 from the left and 550..600 from
    // the right. Half of the 20 high bar is 10, so filling from the bottom covers y 490..500.
    const Case cases[] = {
        {FillMethod::Horizontal, kFillOriginLeft, 0.25f, {400, 490}, {450, 510}},
        {FillMethod::Horizontal, kFillOriginRight, 0.25f, {550, 490}, {600, 510}},
        {FillMethod::Vertical, kFillOriginBottom, 0.5f, {400, 490}, {600, 500}},
        {FillMethod::Vertical, kFillOriginTop, 0.5f, {400, 500}, {600, 510}},
        {FillMethod::Horizontal, kFillOriginLeft, 1.0f, {400, 490}, {600, 510}},
    };
    for (const Case& c : cases) {
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.amount);
        world.Frame();
        // The sprite's own texture picks out this image's batches.
        const Drawn d = DrawnWith(sprite->texture().get());
        const std::string at = "method " + std::to_string(static_cast<int>(c.method)) + " origin " + std::to_string(c.origin);
        EXPECT_EQ(d.min, c.min) << at;
        EXPECT_EQ(d.max, c.max) << at;
    }
    // The zero case is apart because it leaves no bounds to compare. Not even triangles without
    // area may be emitted.
    image.SetFillAmount(0.0f);
    world.Frame();
    EXPECT_EQ(DrawnWith(sprite->texture().get()).vertices, 0) << "an empty bar draws nothing";
}

TEST_F(Images, ARadialFillSweepsFromItsOrigin) {
    // No sprite is set, so its triangles are drawn with a null texture, which is what DrawnWith is
    // asked for below.
    Image& image = ImageAt("timer", {500, 500}, {200, 200});  // centre (500, 500)
    image.SetType(ImageType::Filled);
    image.SetFillMethod(FillMethod::Radial360);
    struct Case {
        int origin;
        bool clockwise;
        float amount;
        float area;
        Vector2 min, max;
    };
    // The whole square is 200 * 200 = 40000. An eighth clockwise from the right is the triangle
    // (500, 500), (600, 500), (600, 400), with area 100 * 100 / 2 = 5000. Its bounds equal those
    // of a full quarter, so only the area tells the two apart.
    const Case cases[] = {
        {kRadialOriginTop, true, 0.25f, 10000, {500, 500}, {600, 600}},      // the top-right quarter
        {kRadialOriginTop, false, 0.25f, 10000, {400, 500}, {500, 600}},     // the top-left quarter
        {kRadialOriginBottom, true, 0.5f, 20000, {400, 400}, {500, 600}},    // the left half
        {kRadialOriginRight, true, 0.125f, 5000, {500, 400}, {600, 500}},    // an eighth below the right
        {kRadialOriginLeft, true, 1.0f, 40000, {400, 400}, {600, 600}},      // all of it
    };
    for (const Case& c : cases) {
        image.SetFillOrigin(c.origin);
        image.SetFillClockwise(c.clockwise);
        image.SetFillAmount(c.amount);
        world.Frame();
        const Drawn d = DrawnWith(nullptr);
        const std::string at = "origin " + std::to_string(c.origin) + (c.clockwise ? " clockwise " : " counter ") + std::to_string(c.amount);
        // The sweep's edges come from angles, so results are compared with a tolerance, unlike the
        // straight fills.
        EXPECT_NEAR(d.area, c.area, 1.0f) << at;
        EXPECT_NEAR(d.min.x, c.min.x, 1e-3f) << at;
        EXPECT_NEAR(d.min.y, c.min.y, 1e-3f) << at;
        EXPECT_NEAR(d.max.x, c.max.x, 1e-3f) << at;
        EXPECT_NEAR(d.max.y, c.max.y, 1e-3f) << at;
    }
}

TEST_F(Images, GroupOpacityMultipliesDownTheTree) {
    GameObject& outer = Element("outer", nullptr, {0, 0}, {960, 540}, {1920, 1080});
    auto& outerGroup = outer.AddComponent<CanvasGroup>();
    GameObject& inner = Element("inner", &outer.transform(), {0, 0}, {960, 540}, {1920, 1080});
    auto& innerGroup = inner.AddComponent<CanvasGroup>();
    Image& image = ImageAt("dot", {100, 100}, {10, 10}, &inner.transform());
    image.SetColor({1, 0, 0, 0.8f});

    struct Case {
        float outer, inner;
        bool innerIgnoresParents;
        float alpha;
    };
    // The image's own alpha of 0.8 is multiplied by each group above it: 0.8 * 0.5 * 0.5 = 0.2.
    // When the inner group ignores its parents, the outer factor drops out and 0.8 * 0.5 = 0.4
    // remains.
    const Case cases[] = {{1, 1, false, 0.8f}, {0.5f, 1, false, 0.4f}, {0.5f, 0.5f, false, 0.2f},
                          {0.5f, 0.5f, true, 0.4f}, {0, 1, false, 0.0f}};
    for (const Case& c : cases) {
        outerGroup.SetAlpha(c.outer);
        innerGroup.SetAlpha(c.inner);
        innerGroup.SetIgnoreParentGroups(c.innerIgnoresParents);
        world.Frame();
        const std::string at = "outer " + std::to_string(c.outer) + " inner " + std::to_string(c.inner);
        if (c.alpha == 0.0f) {
            EXPECT_TRUE(overlay().vertices().empty()) << at << ": an invisible element draws nothing";
            continue;
        }
        // Asserted rather than expected, because the lines below index the first vertex.
        ASSERT_EQ(overlay().vertices().size(), 6u) << at;
        EXPECT_NEAR(overlay().vertices()[0].color.a, c.alpha, 1e-5f) << at;
        // Groups scale alpha only, so the red channel stays at full strength.
        EXPECT_EQ(overlay().vertices()[0].color.r, 1.0f) << at;
    }
}

TEST_F(Images, ASimpleImageCoversItsRectangleWithItsSprite) {
    auto sprite = CircleSprite();
    Image& image = ImageAt("dot", {300, 200}, {64, 32});
    image.SetSprite(sprite);
    image.SetColor({0, 1, 0, 1});
    world.Frame();
    ASSERT_EQ(overlay().batches().size(), 1u);
    EXPECT_EQ(overlay().batches()[0].texture, sprite->texture().get());
    const Drawn d = DrawnWith(sprite->texture().get());
    // The rectangle is centred on its position: 300 - 32 = 268 and 200 - 16 = 184.
    EXPECT_EQ(d.min, Vector2(268, 184));
    EXPECT_EQ(d.max, Vector2(332, 216));
    EXPECT_EQ(overlay().vertices()[0].color, Color(0, 1, 0, 1));
    // V runs downwards in the picture while y runs upwards on screen, so the lower-left vertex has
    // v = 1.
    EXPECT_EQ(overlay().vertices()[0].uv, Vector2(0, 1)) << "the lower-left corner shows the picture's bottom row";

    image.SetPreserveAspect(true);  // a circle stays round in a wide rectangle
    world.Frame();
    const Drawn round = DrawnWith(sprite->texture().get());
    // The square picture is fitted to the shorter side, 32, and stays centred in the 64 by 32
    // rectangle.
    EXPECT_EQ(round.max - round.min, Vector2(32, 32));
    EXPECT_EQ((round.max + round.min) * 0.5f, Vector2(300, 200));

    image.SetNativeSize();
    EXPECT_EQ(image.rectTransform().sizeDelta(), sprite->size());
}

TEST_F(Images, ASlicedImageKeepsItsCornersAtAnySize) {
    auto sprite = RoundedRectSprite(16);
    Image& image = ImageAt("panel", {500, 500}, {300, 100});
    image.SetSprite(sprite);
    image.SetType(ImageType::Sliced);
    world.Frame();
    const auto& v = overlay().vertices();
    // Three columns by three rows, each cell a quad of two triangles: 54 vertices.
    ASSERT_EQ(v.size(), 9u * 6u) << "nine quads";
    // The first quad is the lower-left corner: 16 units square, whatever the panel's size.
    EXPECT_EQ(v[0].position, Vector2(350, 450));
    // Vertex 2 is the corner of the quad opposite vertex 0, so together they give the slice's
    // extent.
    EXPECT_EQ(v[2].position, Vector2(366, 466));
    // The 16 unit border is 16/34 of the picture's width. V counts from the top, so the same
    // border measured from the bottom is 1 - 16/34.
    EXPECT_EQ(v[2].uv, Vector2(16.0f / 34.0f, 1.0f - 16.0f / 34.0f));
    const Drawn d = DrawnWith(sprite->texture().get());
    // Gaps between the slices would lower the summed area and overlaps would raise it, so 30000
    // means they fit together.
    EXPECT_NEAR(d.area, 300 * 100, 1e-2f) << "the slices tile the panel";
}

TEST_F(Images, ParentsDrawBeforeChildrenAndCanvasesBySortingOrder) {
    Image& back = ImageAt("back", {100, 100}, {10, 10});
    Element("front", &back.transform(), {0.5f, 0.5f}, {0, 0}, {5, 5}).AddComponent<Image>();
    GameObject& overlayCanvas = world.Create("Popup");
    overlayCanvas.AddComponent<Canvas>().SetSortingOrder(10);
    ImageAt("popup", {100, 100}, {20, 20}, &overlayCanvas.transform()).SetColor({0, 0, 1, 1});
    // Raising this canvas above the popup's 10 puts the popup first in the list, and what comes
    // later in the list is painted on top.
    canvas.SetSortingOrder(20);
    world.Frame();
    const auto& v = overlay().vertices();
    // Three images of six vertices each, so the indices 0, 6 and 12 below are the first vertex of
    // each image in draw order.
    ASSERT_EQ(v.size(), 18u);
    EXPECT_EQ(v[0].color, Color(0, 0, 1, 1)) << "the popup canvas sorts first now";
    EXPECT_EQ(v[6].position, Vector2(95, 95)) << "then the parent";
    EXPECT_EQ(v[12].position, Vector2(97.5f, 97.5f)) << "then its child";
}

TEST_F(Images, ADisabledCanvasIsNeitherDrawnNorHit) {
    Image& image = ImageAt("panel", {500, 500}, {100, 100});
    // The nested canvas fills the screen but has no image of its own, so only the image inside it
    // adds vertices.
    GameObject& nested = Element("nested", nullptr, {0, 0}, {960, 540}, {1920, 1080});
    Canvas& nestedCanvas = nested.AddComponent<Canvas>();
    ImageAt("inside", {800, 800}, {100, 100}, &nested.transform());
    std::vector<UiHit> hits;

    world.Frame();
    EXPECT_EQ(overlay().vertices().size(), 12u);
    nestedCanvas.SetEnabled(false);
    world.Frame();
    EXPECT_EQ(overlay().vertices().size(), 6u) << "a disabled nested canvas hides its part";
    events().RaycastAll({800, 800}, hits);
    EXPECT_TRUE(hits.empty());
    // The point also lies within the nested canvas's rectangle, yet the one hit is the panel on
    // the root canvas.
    events().RaycastAll({500, 500}, hits);
    EXPECT_EQ(hits.size(), 1u);

    canvas.SetEnabled(false);
    world.Frame();
    EXPECT_TRUE(overlay().vertices().empty()) << "a disabled root canvas hides everything";
    events().RaycastAll({500, 500}, hits);
    // The list held one hit from the query before, so finding it empty also shows that RaycastAll
    // replaces its contents instead of adding to them.
    EXPECT_TRUE(hits.empty());
    (void)image;
}

}  // namespace
}  // namespace rb
