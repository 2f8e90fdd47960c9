/*
 * Checks the hit marker's colours, its shake and above all when it disappears. A hit colours all
 * four images at once, a flash of 0.2 s follows and then a fade timer of 0.45 s, after which the
 * images are set to the clear colour. A later hit recolours the marker and starts that wait again,
 * so a row of hits shows without a gap. Hide() starts the fade timer alone, and a hit cancels a
 * clear that is still waiting.
 */
#include "game/hud/DamageCross.h"

#include <gtest/gtest.h>

#include "tests/game/core/FieldWiring.h"
#include "tests/game/player/TouchScene.h"

namespace rb {
namespace {

constexpr Color kKill{1.0f, 42.0f / 255.0f, 42.0f / 255.0f, 1.0f};  // the template's head-shot colour

// The game's hit marker: four images, cleared 0.45 s after each flash.
struct DamageCrossTest : ::testing::Test {
    // The members build on one another in this order: scene, placed template, marker, then the
    // images found under it.
    test::TouchScene s;
    GameObject& root = s.PlaceOnCanvas("aim_damage_cross");
    DamageCross& marker = *root.GetComponent<DamageCross>();
    std::vector<Image*> images = root.GetComponentsInChildren<Image>();

    Color ColorOf(size_t i) const { return images.at(i)->color(); }
    // Visible() and Clear() are not opposites. A half-faded marker is visible and not clear, and
    // with one image cleared and three showing it is neither.
    bool Visible() const {
        for (Image* image : images)
            if (image->color().a <= 0.0f) return false;
        return true;
    }
    bool Clear() const {
        for (Image* image : images)
            if (image->color() != Color::Clear()) return false;
        return true;
    }
    static BulletHitEventArgs Hit(int hpAfter) { return BulletHitEventArgs(hpAfter, 10); }
};

void ExpectColor(const Color& a, const Color& b, const std::string& what) {
    EXPECT_NEAR(a.r, b.r, 1e-3f) << what;
    EXPECT_NEAR(a.g, b.g, 1e-3f) << what;
    EXPECT_NEAR(a.b, b.b, 1e-3f) << what;
    EXPECT_NEAR(a.a, b.a, 1e-3f) << what;
}

TEST_F(DamageCrossTest, AHitThatLeavesNoHitPointsFlashesTheKillColourAndAnyOtherWhite) {
    ASSERT_EQ(images.size(), 4u);
    struct Case {
        int hpAfter;
        Color color;
    };
    // The rule is hit points at or below 0, so -25, a hit harder than needed, counts as a kill
    // just as 0 does, while 1 is the nearest plain hit.
    for (Case c : {Case{0, kKill}, Case{1, Color::White()}, Case{-25, kKill}, Case{30, Color::White()}}) {
        marker.SetFillAmount(Hit(c.hpAfter));
        for (size_t i = 0; i < images.size(); ++i)
            ExpectColor(ColorOf(i), c.color, "image " + std::to_string(i) + " after a hit leaving " +
                                                 std::to_string(c.hpAfter));
        // Only one frame passes between hits, so each new colour has to replace one that is still
        // showing.
        s.world.Frame();
    }
}

TEST_F(DamageCrossTest, AKillThenAPlainHitDuringTheSameFlashTurnsTheMarkerWhite) {
    marker.SetFillAmount(Hit(0));
    s.world.RunFor(0.1f);
    ExpectColor(ColorOf(0), kKill, "killing hit");
    marker.SetFillAmount(Hit(12));
    ExpectColor(ColorOf(0), Color::White(), "plain hit during the flash");
    // This is 0.3 s after the second hit, before its 0.65 s are over, so the marker must still be
    // white and not yet cleared.
    s.world.RunFor(0.3f);
    ExpectColor(ColorOf(3), Color::White(), "still showing the later hit");
}

TEST_F(DamageCrossTest, EachImageShakesAndSettlesBackToFullSize) {
    marker.SetFillAmount(Hit(5));
    bool shook = false;
    // Looks at each frame, because the shaking scale could pass through exactly 1 on any one of
    // them; a single frame that differs is enough.
    for (int frame = 0; frame < 5; ++frame) {
        s.world.Frame();
        shook = shook || images[2]->transform().localScale() != Vector3(1.0f);
    }
    EXPECT_TRUE(shook) << "the scale shakes in the first 0.07 s";
    s.world.RunFor(0.2f);
    for (Image* image : images) EXPECT_EQ(image->transform().localScale(), Vector3(1.0f)) << image->gameObject().name();
}

// Measures, frame by frame, when the marker clears after the hits at the given times.
float ClearTimeAfter(DamageCrossTest& t, std::initializer_list<float> hitTimes) {
    // Times are measured from here, so the function also works when the world has already been
    // running.
    const double start = t.s.world.Now();
    auto next = hitTimes.begin();
    for (int frame = 0; frame < 600; ++frame) {
        const float now = static_cast<float>(t.s.world.Now() - start);
        // Frame times are summed in floating point, so 0.3 s may come out a hair short after 18
        // frames. The small allowance keeps the hit from slipping to the next frame.
        if (next != hitTimes.end() && now + 1e-4f >= *next) {
            t.marker.SetFillAmount(DamageCrossTest::Hit(3));
            ++next;
        }
        t.s.world.Frame();
        // A clear marker ends the measurement only after the last hit was given; before that, the
        // check below reports it as a gap.
        if (next == hitTimes.end() && t.Clear()) return static_cast<float>(t.s.world.Now() - start);
        EXPECT_TRUE(next == hitTimes.end() || t.Visible()) << "a gap in the marker at " << now << " s";
    }
    // The marker never cleared in 600 frames. The negative time fails the caller's lower bound.
    return -1.0f;
}

TEST_F(DamageCrossTest, HitsAFewTenthsApartKeepItShowingUntil065SecondsAfterTheLast) {
    struct Case {
        std::initializer_list<float> hits;
        float last;
    };
    for (const Case& c : {Case{{0.0f}, 0.0f}, Case{{0.0f, 0.3f}, 0.3f}, Case{{0.0f, 0.3f, 0.6f, 0.9f}, 0.9f}}) {
        const float cleared = ClearTimeAfter(*this, c.hits);
        // The 0.2 s flash, then the 0.45 s fade timer, each resumed on a frame.
        EXPECT_GE(cleared, c.last + 0.65f) << c.hits.size() << " hits";
        // For the last case the marker must clear between 0.9 + 0.65 = 1.55 s and about 1.61 s.
        // The 3.5 frames of slack cover the steps that each wait for a frame.
        EXPECT_LE(cleared, c.last + 0.65f + 3.5f / 60.0f) << c.hits.size() << " hits";
    }
}

TEST_F(DamageCrossTest, HidingClearsAfterTheFadeTimerWhateverTheSceneColours) {
    struct Case {
        float fadeTimer;
    };
    for (Case c : {Case{0.45f}, Case{0.1f}, Case{1.0f}}) {
        // Green is neither of the hit colours, so the clear cannot depend on a hit having coloured
        // the images first.
        for (Image* image : images) image->SetColor(Color::Green());
        test::SetValue(marker, "_fadeTimer", c.fadeTimer);
        marker.Hide();
        EXPECT_TRUE(marker.isClearPending());
        s.world.RunFor(c.fadeTimer - 0.05f);
        EXPECT_FALSE(Clear()) << "too early, fade timer " << c.fadeTimer;
        // Reaches 0.02 s past the timer, a little over one frame. With the check above, this pins
        // the clear to a narrow span around the timer's end.
        s.world.RunFor(0.07f);
        EXPECT_TRUE(Clear()) << "fade timer " << c.fadeTimer;
        EXPECT_FALSE(marker.isClearPending());
    }
}

TEST_F(DamageCrossTest, AHitCancelsAPendingClear) {
    marker.Hide();
    s.world.RunFor(0.4f);
    marker.SetFillAmount(Hit(3));
    // The clock is now at 0.5 s. The clear asked for at 0 would have come at 0.45 s, while the one
    // that follows the hit is not due until 0.4 + 0.65 = 1.05 s.
    s.world.RunFor(0.1f);
    EXPECT_TRUE(Visible()) << "the clear asked for before the hit does not cut the flash";
}

}  // namespace
}  // namespace rb
