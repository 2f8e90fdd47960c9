// Settings that reach the rest of the game: quality thins out particles and trails (and High gives
// back exactly what was tuned), the left-handed layout mirrors a piece of the screen and back.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/feel/FeelSettings.h"
#include "game/feel/LeftHandedMirror.h"
#include "tests/game/core/FieldWiring.h"
#include "tests/game/feel/FeelWorld.h"

namespace rb {
namespace {

using test::FeelWorld;

// Checks that two settings reach live components: quality scales the numbers of particle systems
// and trails, and the left-handed switch mirrors a RectTransform. Each test sets up its objects in
// a FeelWorld, changes a setting through FeelSettings::Set and reads the components back. Existing
// effects are checked straight after Set, while a new effect or a changed layout gets a frame
// first. Tuned reads a number by walking the component's Fields, and returns zero if no field has
// both the name and the type asked for.
template <class T>
T Tuned(Component& c, const char* field) {
    struct Reader final : FieldVisitor {
        const char* name;
        T value{};
        void Visit(std::string_view n, void* f, const FieldType& type, const FieldOptions&) override {
            // The type is compared before the cast, since the field arrives as a bare pointer.
            if (n == name && *type.type == typeid(T)) value = *static_cast<T*>(f);
        }
    } reader;
    // Must be set before Fields runs, because Visit compares each field's name with it.
    reader.name = field;
    c.Fields(reader);
    return reader.value;
}

ParticleSystem& Sparks(FeelWorld& f, const char* name) {
    ParticleSystem& sparks = f.world.Create(name).AddComponent<ParticleSystem>();
    sparks.SetMaxParticles(200);
    sparks.SetRateOverTime(50.0f);
    return sparks;
}

TEST(Quality, LowerQualityKeepsAShareOfTheEffectsAndHighGivesBackTheirTuning) {
    FeelWorld f;
    ParticleSystem& sparks = Sparks(f, "Sparks");
    TrailRenderer& trail = f.world.Create("Trail").AddComponent<TrailRenderer>();
    trail.SetMaxPoints(100);
    trail.SetMinVertexDistance(0.2f);
    f.world.Frame();
    EXPECT_EQ(Tuned<int>(sparks, "_maxParticles"), 200) << "High touches nothing";

    struct Case {
        GraphicsQuality quality;
        int particles;
        float rate;
        int points;
    };
    // Low keeps 0.3 of the tuning (200 to 60, 50 to 15) and Medium 0.6. The order matters: going
    // from Low to Medium must give 120, which is 0.6 of the tuned 200 and not of the current 60.
    for (auto [quality, particles, rate, points] : {Case{GraphicsQuality::Low, 60, 15.0f, 30},
                                                    Case{GraphicsQuality::Medium, 120, 30.0f, 60},
                                                    Case{GraphicsQuality::High, 200, 50.0f, 100}}) {
        FeelSettings::Set(FeelSetting::Quality, static_cast<float>(quality));
        EXPECT_EQ(Tuned<int>(sparks, "_maxParticles"), particles) << static_cast<int>(quality);
        EXPECT_FLOAT_EQ(Tuned<float>(sparks, "_rateOverTime"), rate) << static_cast<int>(quality);
        EXPECT_EQ(Tuned<int>(trail, "_maxPoints"), points) << static_cast<int>(quality);
    }
    // Read after the loop has ended on High, so it shows the tuned spacing there and says nothing
    // of the lower levels.
    EXPECT_FLOAT_EQ(Tuned<float>(trail, "_minVertexDistance"), 0.2f);

    // An effect that comes later (a level's pool) is thinned when it appears.
    FeelSettings::Set(FeelSetting::Quality, static_cast<float>(GraphicsQuality::Low));
    ParticleSystem& later = Sparks(f, "Later");
    // The new system still holds its tuned 200 until a frame has run.
    f.world.Frame();
    EXPECT_EQ(Tuned<int>(later, "_maxParticles"), 60);
}

TEST(LeftHanded, TheLayoutMirrorsAcrossTheScreenAndBack) {
    FeelWorld f;
    GameObject& canvas = f.world.Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& bar = f.world.Create("WeaponBar", &canvas.transform());
    RectTransform& rect = bar.AddComponent<RectTransform>();
    // Anchor and pivot share a corner, so the position is the gap from that corner: 40 in from the
    // right edge, 30 from the bottom.
    rect.SetAnchors({1, 0}, {1, 0});
    rect.SetPivot({1, 0});
    rect.SetAnchoredPosition({-40, 30});
    rect.SetSizeDelta({300, 120});
    bar.AddComponent<LeftHandedMirror>();
    f.world.Frame();
    const Rect right = rect.ScreenBounds();

    FeelSettings::Set(FeelSetting::LeftHanded, 1.0f);
    f.world.Frame();
    const Rect left = rect.ScreenBounds();
    EXPECT_NEAR(left.min.x, 1920.0f - right.max().x, 0.5f) << "the same distance from the other edge";
    EXPECT_NEAR(left.min.y, right.min.y, 0.5f);
    EXPECT_NEAR(left.size.x, right.size.x, 0.5f);

    FeelSettings::Set(FeelSetting::LeftHanded, 0.0f);
    f.world.Frame();
    // Compared exactly, unlike the bounds above: switching back must restore the numbers set at
    // the start, with no rounding left over.
    EXPECT_EQ(rect.anchorMin(), Vector2(1, 0));
    EXPECT_EQ(rect.pivot(), Vector2(1, 0));
    EXPECT_EQ(rect.anchoredPosition(), Vector2(-40, 30));
}

}  // namespace
}  // namespace rb
