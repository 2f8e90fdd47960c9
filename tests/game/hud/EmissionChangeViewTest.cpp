/*
 * Checks that a hit makes a mesh glow through its material's emission colour, up to the hit colour
 * and back down to the base colour. Two copies are made from one template, one flashes, and the
 * tests read the emission of both renderers as the clock runs. The change must stay with the
 * flashing copy's own material, and the fade must finish even if the view that began it is
 * destroyed.
 */
#include "game/hud/EmissionChangeView.h"

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"
#include "tests/game/core/FieldWiring.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

bool Near(const Color& a, const Color& b, float tolerance = 1e-4f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance &&
           std::abs(a.a - b.a) < tolerance;
}

// Two copies of one car part: each renderer owns its materials.
struct EmissionChangeViewTest : ::testing::Test {
    test::TestWorld world;
    const Color hit{1.0f, 0.2f, 0.1f, 1.0f};
    const Color base{0.0f, 0.0f, 0.3f, 1.0f};
    EmissionChangeView* view = nullptr;
    MeshRenderer* renderer = nullptr;
    MeshRenderer* otherRenderer = nullptr;

    void SetUp() override {
        GameObject& part = world.scene.CreateTemplate("CarPart");
        auto& r = part.AddComponent<MeshRenderer>();
        // The emission starts black, which differs from the base colour, so settling on the base
        // is a real change and an untouched copy can be told apart.
        r.SetMaterials({Material(Color::White(), Color::Black())});
        auto& v = part.AddComponent<EmissionChangeView>();
        // The reference is set on the template, so each copy's view has to end up pointing at the
        // renderer on its own object.
        test::SetRef(v, "_renderer", r);
        test::SetValue(v, "_hitColor", hit);
        test::SetValue(v, "_hitDuration", 0.2f);
        test::SetValue(v, "_baseColor", base);
        GameObject& a = world.scene.Instantiate(part);
        GameObject& b = world.scene.Instantiate(part);
        view = a.GetComponent<EmissionChangeView>();
        renderer = a.GetComponent<MeshRenderer>();
        otherRenderer = b.GetComponent<MeshRenderer>();
    }
    Color Emission(const MeshRenderer& r) const { return r.material(0).emission(); }
};

TEST_F(EmissionChangeViewTest, AFlashGlowsUpToTheHitColourAndBackToTheBase) {
    view->Animate();
    // Half-way through the 0.2 s rise, so the red part lies strictly between black and the hit
    // colour.
    world.RunFor(0.1f);
    const Color mid = Emission(*renderer);
    EXPECT_GT(mid.r, 0.0f);
    EXPECT_LT(mid.r, hit.r);
    bool reachedPeak = false;
    for (int frame = 0; frame < 12; ++frame) {  // around the end of the first half
        world.Frame();
        // The exact peak may last a single frame, so every frame is looked at and one match is
        // enough.
        reachedPeak = reachedPeak || Near(Emission(*renderer), hit);
    }
    EXPECT_TRUE(reachedPeak) << "the glow reaches the hit colour exactly";
    world.RunFor(0.3f);
    EXPECT_TRUE(Near(Emission(*renderer), base)) << "settles on the base colour";
}

TEST_F(EmissionChangeViewTest, OnlyTheFlashingRenderersOwnMaterialChanges) {
    view->Animate();
    world.RunFor(0.25f);
    EXPECT_TRUE(Near(Emission(*otherRenderer), Color::Black()));
    // Without this check, a flash that never started would also leave the other copy black and
    // pass.
    EXPECT_FALSE(Near(Emission(*renderer), Color::Black()));
}

TEST_F(EmissionChangeViewTest, AViewDestroyedMidFlashStillLetsItsMeshFadeBack) {
    view->Animate();
    world.RunFor(0.1f);
    // Only the component goes; its game object and renderer live on. The view pointer must not be
    // used after this line.
    world.scene.DestroyImmediate(*view);
    // Long enough for the rest of the rise and the whole way back, which now have to run without
    // the view.
    world.RunFor(0.5f);
    EXPECT_TRUE(Near(Emission(*renderer), base, 0.01f)) << "a mesh is never left glowing";
}

}  // namespace
}  // namespace rb
