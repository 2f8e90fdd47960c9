/*
 * Checks how mesh renderers hold materials and how the renderer turns them into a draw list. No
 * graphics device is attached: the tests read the batches, the instances and the frame statistics,
 * which are worked out without one. Objects get their mesh and materials through one helper, and
 * tests that depend on the view share a world with a fixed camera. The statistics belong to the
 * last list built, so they are read after BuildDrawList or a frame.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay2D.h"
#include "engine/render/Renderer.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

using test::TestWorld;

// Adds a renderer with a primitive mesh. The mesh is shared between callers that ask for the same
// name, while the materials are moved into this renderer and are its own.
MeshRenderer& Renderable(GameObject& go, std::string_view mesh, std::vector<Material> materials) {
    auto& r = go.AddComponent<MeshRenderer>();
    r.SetMesh(Mesh::Primitive(mesh));
    r.SetMaterials(std::move(materials));
    return r;
}

TEST(MeshRenderer, EveryRendererOwnsItsMaterials) {
    TestWorld w;
    GameObject& car = w.scene.CreateTemplate("Car");
    MeshRenderer& original = Renderable(car, "box", {Material(Color::Grey()), Material(Color::Red())});
    GameObject& a = w.scene.Instantiate(car);
    GameObject& b = w.scene.Instantiate(car);
    auto& ra = *a.GetComponent<MeshRenderer>();
    auto& rb = *b.GetComponent<MeshRenderer>();
    // Only one copy is painted, and after both were made, so a material shared between the copies
    // or with the template would show up in the checks below.
    ra.material(1).SetColor(Color::Blue());
    ra.material(1).SetEmission(Color::White());
    EXPECT_EQ(rb.material(1).color(), Color::Red()) << "the other copy keeps its paint";
    EXPECT_EQ(original.material(1).color(), Color::Red()) << "so does the template";
    EXPECT_EQ(rb.material(1).emission(), Color::Black());
    EXPECT_EQ(ra.mesh(), rb.mesh()) << "the mesh itself is shared";
}

TEST(MeshRenderer, MaterialsPaintSubmeshesInOrderAndTheLastOneShowsOnTheLastSubmesh) {
    TestWorld w;
    const Material m0(Color::Red()), m1(Color::Green()), m2(Color::Blue());
    struct Case {
        std::string_view mesh;
        std::vector<Material> materials;
        int submesh;
        Color shown;
    };
    // The cases fit one rule: the last submesh shows the last material, and an earlier one shows
    // the material at its own index. So a box with two materials shows the second, and a cylinder
    // with three never shows the middle one. With no materials at all the colour is white.
    const std::vector<Case> cases{
        {"box", {m0}, 0, Color::Red()},
        {"box", {m0, m1}, 0, Color::Green()},            // extra materials paint over the last submesh
        {"cylinder", {m0, m1}, 0, Color::Red()},
        {"cylinder", {m0, m1}, 1, Color::Green()},
        {"cylinder", {m0}, 1, Color::Red()},             // a missing material repeats the last
        {"cylinder", {m0, m1, m2}, 1, Color::Blue()},
        {"cylinder", {}, 0, Color::White()},
    };
    for (const Case& c : cases) {
        auto& r = Renderable(w.Create(), c.mesh, c.materials);
        EXPECT_EQ(r.MaterialForSubmesh(c.submesh).color(), c.shown)
            << c.mesh << " with " << c.materials.size() << " materials, submesh " << c.submesh;
    }
}

// The camera stands 40 up and 60 back and is pitched 30 degrees down, so its centre line meets the
// ground near z 9 (40 / tan 30 is about 69). Objects on the ground from z 0 onwards are in view
// until the far plane at 500 cuts them off.
struct ViewWorld {
    TestWorld w;
    // Initialised from w, so it has to stay declared after it.
    Renderer& renderer = w.scene.System<Renderer>();
    ViewWorld() {
        GameObject& cam = w.Create("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>().SetFarClipPlane(500.0f);
        cam.transform().SetPosition({0, 40, -60});
        cam.transform().SetEulerAngles({30, 0, 0});
    }
};

TEST(Renderer, TwoThousandRenderersCostAHandfulOfDrawCalls) {
    ViewWorld v;
    const char* meshes[] = {"box", "sphere", "cylinder"};
    for (int i = 0; i < 2000; ++i) {
        GameObject& go = v.w.Create("Part");
        // Lays the parts out in 50 columns, x from -25 to 24, and 40 rows, z from 0 to 39.
        go.transform().SetPosition({static_cast<float>(i % 50) - 25.0f, 0, static_cast<float>(i / 50)});
        // No two parts have the same colours, so the few draw calls checked below are possible
        // only if colour travels with the instance and does not split a batch.
        const float shade = static_cast<float>(i) / 2000.0f;
        Renderable(go, meshes[i % 3], {Material(Color(shade, 1 - shade, 0.5f)), Material(Color(0, 0, shade))});
    }
    const DrawList& list = v.renderer.BuildDrawList();
    const FrameStats& stats = v.renderer.stats();
    // Each enabled renderer is counted once, as drawn or as culled.
    EXPECT_EQ(stats.meshRenderers + stats.culledRenderers, 2000);
    EXPECT_GT(stats.meshRenderers, 1900) << "the camera sees the field";
    EXPECT_LE(stats.drawCalls, 4) << "box, sphere and the two submeshes of the cylinder";
    size_t instances = 0;
    for (const MeshBatch& b : list.batches) instances += b.instances.size();
    // Indices with i % 3 == 2 are cylinders, 666 of them. Each adds a second instance for its
    // second submesh, so the sum below holds when all the cylinders are in view.
    const size_t cylinders = 2000 / 3;
    EXPECT_EQ(instances, static_cast<size_t>(stats.meshRenderers) + cylinders) << "one instance per renderer and submesh";
}

TEST(Renderer, RenderersOutOfViewAreCulledAndDisabledOnesNotDrawn) {
    ViewWorld v;
    Renderable(v.w.Create("Ahead"), "box", {Material()}).transform().SetPosition({0, 0, 10});
    Renderable(v.w.Create("Behind"), "box", {Material()}).transform().SetPosition({0, 40, -200});
    Renderable(v.w.Create("Far"), "box", {Material()}).transform().SetPosition({0, 0, 1000});
    // A disabled renderer appears in neither count: of four objects one is drawn and two are
    // culled.
    auto& off = Renderable(v.w.Create("Off"), "box", {Material()});
    off.SetEnabled(false);
    v.renderer.BuildDrawList();
    EXPECT_EQ(v.renderer.stats().meshRenderers, 1);
    EXPECT_EQ(v.renderer.stats().culledRenderers, 2);
    EXPECT_EQ(v.renderer.stats().triangles, 12) << "one box";
}

TEST(Renderer, SeeThroughMaterialsDrawInABatchOfTheirOwn) {
    ViewWorld v;
    Renderable(v.w.Create("Solid"), "box", {Material(Color::Red())});
    Renderable(v.w.Create("Glass"), "box", {Material(Color(1, 1, 1, 0.4f))});
    const DrawList& list = v.renderer.BuildDrawList();
    int opaque = 0, transparent = 0;
    // Batches without instances are passed over, since they draw nothing and would spoil the
    // count.
    for (const MeshBatch& b : list.batches)
        if (!b.instances.empty()) ++(b.transparent ? transparent : opaque);
    EXPECT_EQ(opaque, 1);
    EXPECT_EQ(transparent, 1);
    const MeshInstance* glass = nullptr;
    for (const MeshBatch& b : list.batches)
        if (b.transparent && !b.instances.empty()) glass = &b.instances[0];
    ASSERT_NE(glass, nullptr);
    // The alpha of the material arrives in the fourth component of the instance's colour.
    EXPECT_FLOAT_EQ(glass->color.w, 0.4f);
}

TEST(Renderer, TheOverlayIsEmptiedAtTheEndOfEveryFrameDrawnOrNot) {
    TestWorld w;
    Overlay2D& overlay = w.scene.System<Overlay2D>();
    // Quads are meant for one frame only. If they stayed, code that adds them anew each frame
    // would pile them up.
    overlay.AddQuad(nullptr, {0, 0}, {10, 10}, Color::White());
    w.Frame();
    EXPECT_TRUE(overlay.vertices().empty());
}

TEST(Renderer, TheStatisticsOverlayWritesItsTextIntoTheOverlay) {
    ViewWorld v;
    // The scene has no meshes, so the triangles counted below can come only from the overlay.
    v.w.loop.SetRenderEnabled(true);
    v.renderer.SetStatsVisible(true);
    v.w.Frame();
    const DrawList& list = v.renderer.drawList();
    ASSERT_NE(list.overlay, nullptr);
    EXPECT_GT(v.renderer.stats().triangles, 100) << "panel and glyph quads";
    EXPECT_GE(v.renderer.stats().drawCalls, 1);
}

}  // namespace
}  // namespace rb
