#include "engine/loop/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Scene.h"

namespace rb {

namespace {
// A step counts when the accumulator holds it up to float noise: 0.02 s steps at 50 Hz frames must
// not drift into skipping a step every few seconds.
constexpr double kStepEpsilon = 1e-7;
}  // namespace

// Systems may be created during a phase (a first canvas enabled from a callback): the phase runs
// over the list as it was when it began; a new system joins from the next phase on.
template <class Call>
void FrameLoop::ForEachSystem(Call call) {
    _systemScratch.clear();
    for (auto& system : _scene.systems()) _systemScratch.push_back(system.get());
    for (SceneSystem* system : _systemScratch) call(*system);
}

void FrameLoop::RunFrame(float realSeconds) {
    Scene& scene = _scene;
    TimeState& t = scene.time();

    // (1) time and input
    const float real = std::max(0.0f, realSeconds);
    const float clamped = std::min(real, t.maximumDeltaTime);
    t.unscaledDeltaTime = real;
    t.deltaTime = clamped * t.timeScale;
    t.frameDeltaTime = t.deltaTime;
    t.time += t.deltaTime;
    t.unscaledTime += real;
    ++t.frameCount;
    ForEachSystem([](SceneSystem& s) { s.OnInput(); });

    // (2) fixed steps
    scene.RunPendingStarts();
    _fixedAccumulator += t.deltaTime;
    while (t.fixedDeltaTime > 0.0f && _fixedAccumulator + kStepEpsilon >= t.fixedDeltaTime) {
        _fixedAccumulator -= t.fixedDeltaTime;
        t.inFixedStep = true;
        t.deltaTime = t.fixedDeltaTime;
        scene.CallFixedUpdate();
        ForEachSystem([&t](SceneSystem& s) { s.OnPhysicsStep(t.fixedDeltaTime); });
        ++t.fixedStepCount;
        t.fixedTime += t.fixedDeltaTime;
        scene.sequences().ResumeFixedStep();
        t.inFixedStep = false;
        t.deltaTime = t.frameDeltaTime;
    }
    if (_fixedAccumulator < 0.0) _fixedAccumulator = 0.0;

    // (3) Update
    scene.RunPendingStarts();
    scene.CallUpdate();
    // (4) sequences and delayed calls
    scene.sequences().ResumeFrame();
    // (5) tweens
    ForEachSystem([](SceneSystem& s) { s.OnTweens(); });
    // (6) LateUpdate
    scene.CallLateUpdate();
    // (7) render
    if (_renderEnabled) ForEachSystem([](SceneSystem& s) { s.OnRender(); });
    // (8) end of frame
    ForEachSystem([](SceneSystem& s) { s.OnEndOfFrame(); });
    scene.FlushDestroyed();
}

void FrameLoop::RunFrames(int count, float realSeconds) {
    for (int i = 0; i < count; ++i) RunFrame(realSeconds);
}

void FrameLoop::RunFor(float seconds, float realSeconds) {
    const double end = _scene.time().unscaledTime + seconds - 1e-6;
    while (_scene.time().unscaledTime < end) RunFrame(realSeconds);
}

int FrameLoop::targetFrameRate() const { return _scene.time().targetFrameRate; }
void FrameLoop::SetTargetFrameRate(int fps) { _scene.time().targetFrameRate = fps; }

// The browser's frames are in BrowserFrames.cpp.
#ifndef __EMSCRIPTEN__
void FrameLoop::RunPaced(const std::function<bool()>& keepGoing, int maxFrames) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    for (int frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        if (!keepGoing()) break;
        const auto now = Clock::now();
        const float real = std::chrono::duration<float>(now - last).count();
        last = now;
        RunFrame(frame == 0 ? kHeadlessFrameSeconds : real);
        if (const int fps = targetFrameRate(); fps > 0) {
            const auto budget = std::chrono::duration<double>(1.0 / fps);
            const auto spent = Clock::now() - now;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
}
#endif

}  // namespace rb
