/*
 * Checks text layout and glyph drawing by reading back the quads that labels put into the overlay.
 * The fixture creates a label, the world runs a frame, and Glyphs() turns the vertices drawn from
 * the default font's atlas into boxes to measure. After a label or the screen changes, another
 * frame must run before measuring again. Two tests work without the fixture: one fills the shared
 * font's atlas directly, the other swaps the default font path and puts it back.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/ui/UiTestScene.h"

namespace rb {
namespace {

using test::UiScene;

class Labels : public UiScene {
protected:
    Text& Label(const std::string& text, Vector2 center, Vector2 size) {
        Text& label = Element("label", nullptr, {0, 0}, center, size).AddComponent<Text>();
        label.SetText(text);
        return label;
    }
    struct Quad {
        Vector2 min, max;
        Color color;
    };
    // The glyph quads drawn from the default font's atlas, in drawing order.
    std::vector<Quad> Glyphs() {
        std::vector<Quad> quads;
        const ImageData* atlas = &Font::Default()->atlas();
        for (const OverlayBatch& b : overlay().batches()) {
            // Batches are told apart by the address of their texture, so anything drawn from
            // another picture in the same frame is skipped.
            if (b.texture != atlas) continue;
            // Six vertices, two triangles, make one glyph: a batch of 12 vertices yields two
            // quads. Vertices 0 and 2 are opposite corners, so they alone give the box.
            for (uint32_t i = 0; i < b.vertexCount; i += 6) {
                const OverlayVertex* v = &overlay().vertices()[b.firstVertex + i];
                quads.push_back({v[0].position, v[2].position, v[0].color});
            }
        }
        return quads;
    }
    static Vector2 Min(const std::vector<Quad>& q) {
        Vector2 m{std::numeric_limits<float>::max()};
        for (const Quad& x : q) m = glm::min(m, x.min);
        return m;
    }
    static Vector2 Max(const std::vector<Quad>& q) {
        // lowest() rather than min(): for a float, min() is the smallest positive value, which
        // would hide text lying wholly at negative coordinates.
        Vector2 m{std::numeric_limits<float>::lowest()};
        for (const Quad& x : q) m = glm::max(m, x.max);
        return m;
    }
};

TEST_F(Labels, EveryVisibleCharacterIsOneGlyphFromTheFontAtlas) {
    ASSERT_NE(Font::Default(), nullptr) << "DejaVu Sans must be installed";
    Text& label = Label("Hi there", {500, 500}, {400, 100});
    label.SetColor({1, 1, 0, 1});
    world.Frame();
    const auto glyphs = Glyphs();
    EXPECT_EQ(glyphs.size(), 7u) << "the space has no glyph";
    for (const Quad& q : glyphs) {
        EXPECT_EQ(q.color, Color(1, 1, 0, 1));
        EXPECT_GT(q.max.x, q.min.x);
        EXPECT_EQ(q.min.x, std::round(q.min.x)) << "glyphs sit on whole pixels";
    }
    for (size_t i = 1; i < glyphs.size(); ++i) EXPECT_GT(glyphs[i].min.x, glyphs[i - 1].min.x) << "left to right";
    const Vector2 lo = Min(glyphs), hi = Max(glyphs);
    EXPECT_GT(lo.x, 300.0f);
    EXPECT_LT(hi.x, 700.0f);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 500.0f, 12.0f) << "centred by default";
    EXPECT_NEAR(hi.y - lo.y, 36.0f, 10.0f) << "about the font size tall (cap height to descender)";
}

TEST_F(Labels, AlignmentPlacesTheTextInItsRectangle) {
    Text& label = Label("Score", {500, 500}, {400, 200});  // x 300..700, y 400..600
    struct Case {
        TextAnchor anchor;
        int column;  // -1 left, 0 centre, 1 right
        int row;     // 1 upper, 0 middle, -1 lower
    };
    const Case cases[] = {{TextAnchor::UpperLeft, -1, 1}, {TextAnchor::MiddleCenter, 0, 0},
                          {TextAnchor::LowerRight, 1, -1}, {TextAnchor::UpperRight, 1, 1}};
    for (const Case& c : cases) {
        label.SetAlignment(c.anchor);
        world.Frame();
        const auto glyphs = Glyphs();
        ASSERT_EQ(glyphs.size(), 5u);
        const Vector2 lo = Min(glyphs), hi = Max(glyphs);
        const std::string at = "anchor " + std::to_string(static_cast<int>(c.anchor));
        // How far the text's edge sits from the rectangle's edge it is aligned to.
        const float gap = c.column < 0 ? lo.x - 300.0f : c.column > 0 ? 700.0f - hi.x : std::abs((lo.x + hi.x) * 0.5f - 500.0f);
        EXPECT_LT(gap, 6.0f) << at << " horizontally";
        // Screen y grows upwards, so an upper row is measured down from 600 and a lower one up
        // from 400: text whose top is at 594 under an upper anchor gives a gap of 6. A middle row
        // compares midpoints instead.
        const float vgap = c.row > 0 ? 600.0f - hi.y : c.row < 0 ? lo.y - 400.0f : std::abs((lo.y + hi.y) * 0.5f - 500.0f);
        EXPECT_LT(vgap, 12.0f) << at << " vertically";
        EXPECT_GE(lo.y, 395.0f) << at;
        EXPECT_LE(hi.y, 605.0f) << at;
    }
}

TEST_F(Labels, LongTextWrapsAtWordsWithinItsWidth) {
    Text& label = Label("shoot the cars before they reach you", {500, 500}, {300, 400});
    label.SetAlignment(TextAnchor::UpperLeft);
    world.Frame();
    // Lines are bands of glyph tops further apart than any two letters of one line.
    auto lines = [&] {
        std::vector<float> tops;
        for (const Quad& q : Glyphs()) tops.push_back(q.max.y);
        std::sort(tops.begin(), tops.end());
        size_t count = tops.empty() ? 0 : 1;
        // Only a jump above 20 starts a new line: sorted tops 560, 590, 600 differ by 30 and 10,
        // which makes two lines. Without the sort, neighbours in the list need not be neighbours
        // in height.
        for (size_t i = 1; i < tops.size(); ++i) count += tops[i] - tops[i - 1] > 20.0f ? 1 : 0;
        return count;
    };
    EXPECT_GE(lines(), 3u);
    EXPECT_LE(Max(Glyphs()).x, 650.0f + 2.0f) << "within the width";
    label.SetWrap(false);
    world.Frame();
    EXPECT_EQ(lines(), 1u);
    EXPECT_GT(Max(Glyphs()).x, 650.0f) << "unwrapped text runs past the edge";
    // Wrapping is still off here, so the second line can only come from the newline.
    label.SetText("one\ntwo");
    world.Frame();
    EXPECT_EQ(lines(), 2u) << "a newline always breaks";
}

TEST_F(Labels, AnOutlineIsDrawnUnderTheLettersInItsColour) {
    Text& label = Label("AB", {500, 500}, {400, 100});
    label.SetColor({1, 1, 1, 0.5f});
    label.SetOutline({0, 0, 0, 1}, 2.0f);
    world.Frame();
    const auto glyphs = Glyphs();
    // Two letters give two quads each: 0 and 1 are the outlines, 2 and 3 the letters on top. Quads
    // 0 and 2 are both the A, which lets their widths be compared.
    ASSERT_EQ(glyphs.size(), 4u);
    EXPECT_EQ(glyphs[0].color, Color(0, 0, 0, 0.5f)) << "the outline fades with the text";
    EXPECT_EQ(glyphs[2].color, Color(1, 1, 1, 0.5f));
    EXPECT_NEAR((glyphs[0].max.x - glyphs[0].min.x) - (glyphs[2].max.x - glyphs[2].min.x), 4.0f, 0.01f)
        << "two pixels wider on each side";
}

TEST_F(Labels, Utf8TextDrawsItsCharactersAndBrokenBytesDoNotStopIt) {
    Label("é€ж", {500, 500}, {400, 100});
    world.Frame();
    EXPECT_EQ(Glyphs().size(), 3u);
    Text& broken = *world.scene.Find("Canvas/label")->GetComponent<Text>();
    // 0xC3 opens a two-byte sequence that 0xFF can't complete, and 0xFF is never valid in UTF-8,
    // so each becomes a mark. The literal is split before the b because b is a hex digit and would
    // be read as part of the escape.
    broken.SetText(std::string("a\xC3") + "\xFF" + "b");
    world.Frame();
    EXPECT_EQ(Glyphs().size(), 4u) << "a, two replacement marks, b";
}

TEST_F(Labels, TextIsRasterisedAtItsSizeOnScreen) {
    Text& label = Label("H", {500, 500}, {400, 100});
    label.SetFontSize(72);
    world.Frame();
    const float fullHeight = Glyphs().at(0).max.y - Glyphs().at(0).min.y;
    const Vector2 fullPreferred = label.PreferredSize();
    // The letter of 72 units is now drawn at 36 pixels. The full-size measurements have to be
    // taken before this.
    SetScreen(960, 540);  // the canvas halves
    world.Frame();
    const float halfHeight = Glyphs().at(0).max.y - Glyphs().at(0).min.y;
    EXPECT_NEAR(halfHeight, fullHeight / 2.0f, 2.0f);
    EXPECT_EQ(halfHeight, std::round(halfHeight)) << "a whole number of screen pixels: rasterised at that size";
    // In canvas units the label measures the same at either scale, up to pixel rounding.
    EXPECT_NEAR(label.PreferredSize().x, fullPreferred.x, fullPreferred.x * 0.1f);
    EXPECT_NEAR(label.PreferredSize().y, fullPreferred.y, fullPreferred.y * 0.1f);
}

// Huge letters fill the atlas and start it afresh: every glyph still lies inside the atlas it is in.
TEST(FontAtlas, EveryGlyphFitsInsideTheAtlasEvenAfterAFullAtlasStartsAgain) {
    std::shared_ptr<Font> font = Font::Default();
    ASSERT_TRUE(font);
    const uint32_t generation = font->generation();
    for (int round = 0; round < 3; ++round) {
        for (uint32_t c = 'A'; c <= 'Z'; ++c) {
            // A new size each round asks for new glyphs instead of ones already in the atlas: 3
            // sizes of 26 letters, 78 in all.
            const Font::Glyph g = font->GetGlyph(c, 400 + round);
            // Read after GetGlyph, since that call may have restarted the atlas and the glyph's
            // position belongs to the atlas as it is now.
            const ImageData& atlas = font->atlas();
            EXPECT_LE(g.atlasMin.x + static_cast<int>(g.size.x), atlas.width) << char(c);
            EXPECT_LE(g.atlasMin.y + static_cast<int>(g.size.y), atlas.height) << char(c) << " at size " << 400 + round;
        }
    }
    EXPECT_GT(font->generation(), generation) << "the atlas filled up and started again";
}

TEST(LabelsWithoutAFont, AMissingFontDrawsNothingAndSaysSoOnce) {
    LogCapture log;
    // The path is global state, so it is saved here and put back below. The check in between is an
    // EXPECT, not an ASSERT: a failure there doesn't return early and skip the restore.
    const std::string saved = Font::DefaultPath();
    Font::SetDefaultPath("/nonexistent/font.ttf");
    {
        test::TestWorld world;
        GameObject& root = world.Create("Canvas");
        root.AddComponent<Canvas>();
        GameObject& go = world.Create("label", &root.transform());
        go.AddComponent<Text>().SetText("hello");
        auto& probe = world.scene.System<test::OverlayProbe>();
        // Three frames, so that a message repeated on every frame would be counted three times
        // instead of once.
        world.RunFrames(3);
        EXPECT_TRUE(probe.vertices().empty());
    }
    Font::SetDefaultPath(saved);
    EXPECT_EQ(log.Count("/nonexistent/font.ttf"), 1);
    EXPECT_NE(Font::Default(), nullptr) << "the configured font comes back";
}

}  // namespace
}  // namespace rb
