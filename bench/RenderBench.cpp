// What a frame of drawing costs the CPU: 2,000 mesh renderers (a tenth of them moving) and 500
// particles. BM_SubmitFrame is the headless submission path (culling, batching, instance data,
// particle billboards: the draw list); BM_SubmitAndDrawFrameGl adds the GL device's upload and
// draw calls on whatever GL SDL finds (Mesa llvmpipe under Xvfb or offscreen), without waiting for
// the GPU to finish. Both report draw calls, triangles and heap allocations per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/render/gl/Window.h"

namespace rb {
namespace {

// Measures the renderer on one fixed scene in two ways: building the draw list alone, and a full
// render through a GL device in a hidden window. Both benchmarks construct the same scene, render
// once untimed so that buffers reach their size, then turn the movers and render in each timed
// iteration. Report turns the allocation difference into a per-frame figure and adds the
// renderer's own statistics.
constexpr int kRenderers = 2000;
constexpr int kParticleSystems = 5;
constexpr int kParticlesEach = 100;

// The loop is built on the scene, so the scene must be declared first. The movers are borrowed
// pointers to transforms of objects in that scene.
struct BenchScene {
    Scene scene;
    FrameLoop loop{scene};
    std::vector<Transform*> movers;

    BenchScene() {
        GameObject& cam = scene.CreateGameObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.AddComponent<Camera>().SetFarClipPlane(500.0f);
        cam.transform().SetPosition({0, 30, -50});
        cam.transform().SetEulerAngles({25, 0, 0});
        scene.CreateGameObject("Sun").AddComponent<Light>().transform().SetEulerAngles({50, -30, 0});
        const char* meshes[] = {"box", "box", "cylinder", "sphere"};
        for (int i = 0; i < kRenderers; ++i) {
            GameObject& go = scene.CreateGameObject("Part");
            // Lays the parts out in 40 rows of 50, x from -25 to 24 and z from 0 to 58.5. Part 123
            // is in row 2 at x = -2, z = 3.
            go.transform().SetPosition({static_cast<float>(i % 50) - 25.0f, 0.5f, static_cast<float>(i / 50) * 1.5f});
            auto& r = go.AddComponent<MeshRenderer>();
            // Box is listed twice, so half the parts are boxes and a quarter each are cylinders
            // and spheres.
            r.SetMesh(Mesh::Primitive(meshes[i % 4]));
            const float shade = static_cast<float>(i % 97) / 97.0f;
            r.SetMaterials({Material(Color(0.2f, 0.2f, 0.2f)), Material(Color(shade, 0.4f, 1.0f - shade))});
            if (i % 10 == 0) movers.push_back(&go.transform());
        }
        for (int i = 0; i < kParticleSystems; ++i) {
            auto& ps = scene.CreateGameObject("Smoke").AddComponent<ParticleSystem>();
            ps.transform().SetPosition({static_cast<float>(i) * 8.0f - 16.0f, 1.0f, 20.0f});
            // No emission over time and a lifetime of a million seconds: the 100 particles emitted
            // below neither grow in number nor die out, which keeps the load constant.
            ps.SetRateOverTime(0.0f);
            ps.SetStartLifetime(1e6f, 1e6f);
            ps.SetStartSpeed(0.0f, 0.2f);
            ps.SetShape(EmitterShape::Sphere, 0.0f, 2.0f);
            ps.SetColorOverLifetime({ColorKey{0.0f, Color::White()}, ColorKey{1.0f, Color::Clear()}});
            ps.Emit(kParticlesEach);
        }
        loop.RunFrames(2);
    }

    void MoveSome(float t) {
        // The angle is set from t, not added to. With t growing by 0.016 a frame, each mover turns
        // 1.44 degrees per frame, so its transform changes every time.
        for (Transform* m : movers) m->SetLocalEulerAngles({0, t * 90.0f, 0});
    }
};

// Callers compute the allocation difference as an argument, before this body runs, so the counters
// created here are not counted.
void Report(benchmark::State& state, const Renderer& renderer, uint64_t allocations, int64_t frames) {
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(frames));
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.stats().triangles);
    state.counters["particles"] = renderer.stats().particles;
    state.counters["renderers"] = renderer.stats().meshRenderers;
}

void BM_SubmitFrame(benchmark::State& state) {
    BenchScene b;
    Renderer& renderer = b.scene.System<Renderer>();
    renderer.BuildDrawList();  // batches and buffers grown
    const uint64_t before = bench::AllocationCount();
    int64_t frames = 0;
    for (auto _ : state) {
        b.MoveSome(static_cast<float>(frames) * 0.016f);
        benchmark::DoNotOptimize(renderer.BuildDrawList());
        ++frames;
    }
    Report(state, renderer, bench::AllocationCount() - before, frames);
}
BENCHMARK(BM_SubmitFrame)->Unit(benchmark::kMicrosecond);

void BM_SubmitAndDrawFrameGl(benchmark::State& state) {
    Window::Options options;
    options.visible = false;
    // With vsync on, a frame could wait for the display, and the time would show its refresh rate
    // instead of the drawing cost.
    options.vsync = false;
    std::string error;
    auto window = Window::Open(options, &error);
    if (!window) {
        // A machine without usable GL gets this benchmark marked as failed with the reason, while
        // the others still run.
        state.SkipWithError(("no GL window: " + error).c_str());
        return;
    }
    auto device = GlDevice::Create(*window, &error);
    if (!device) {
        state.SkipWithError(error.c_str());
        return;
    }
    {
        // The inner block ends the scene while the window is still open; the window is needed once
        // more for the label.
        BenchScene b;
        Renderer& renderer = b.scene.System<Renderer>();
        // The device is moved into the renderer, so the local variable must not be used from here
        // on.
        renderer.AttachDevice(std::move(device));
        renderer.OnRender();  // meshes uploaded, buffers grown
        const uint64_t before = bench::AllocationCount();
        int64_t frames = 0;
        for (auto _ : state) {
            b.MoveSome(static_cast<float>(frames) * 0.016f);
            renderer.OnRender();
            ++frames;
        }
        Report(state, renderer, bench::AllocationCount() - before, frames);
        // Comes after Report has read the statistics, and detaches the device while both the scene
        // and the window still exist.
        renderer.AttachDevice(nullptr);
    }
    state.SetLabel(window->glVersion());
}
BENCHMARK(BM_SubmitAndDrawFrameGl)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
}  // namespace rb

BENCHMARK_MAIN();
