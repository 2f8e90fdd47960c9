#pragma once
// Runs frames on a scene in the engine's fixed phase order: input, fixed steps (FixedUpdate, physics,
// contacts, sequences waiting for the step), Update, sequences and delayed calls, tweens, LateUpdate,
// render, end-of-frame destruction.
#include <functional>
#include <vector>

namespace rb {

class Scene;
class SceneSystem;

class FrameLoop {
public:
    static constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

    explicit FrameLoop(Scene& scene) : _scene(scene) {}

    // One frame that took `realSeconds` of wall time (headless runs pass kHeadlessFrameSeconds).
    void RunFrame(float realSeconds = kHeadlessFrameSeconds);
    void RunFrames(int count, float realSeconds = kHeadlessFrameSeconds);
    // Headless: runs frames until `seconds` of unscaled time have passed.
    void RunFor(float seconds, float realSeconds = kHeadlessFrameSeconds);

    // Windowed pacing: 60 by default; 0 or less runs unpaced
    // (kept in the scene's time, where game code sets it too).
    int targetFrameRate() const;
    void SetTargetFrameRate(int fps);
    // Runs paced frames on the wall clock until `keepGoing` returns false (called once per frame,
    // before the frame; the window pumps its events there).
    // In the browser the page's animation frames drive them instead: RunPaced returns at once and
    // the frames go on after it (kBrowserDrivesFrames), so the loop, its scene and whatever
    // `keepGoing` uses must outlive the call. Frames stop while the page is hidden, and the first
    // one back counts as a normal frame rather than as all the time away.
    void RunPaced(const std::function<bool()>& keepGoing, int maxFrames = -1);
#ifdef __EMSCRIPTEN__
    static constexpr bool kBrowserDrivesFrames = true;
#else
    static constexpr bool kBrowserDrivesFrames = false;
#endif

    bool renderEnabled() const { return _renderEnabled; }
    void SetRenderEnabled(bool enabled) { _renderEnabled = enabled; }

    Scene& scene() const { return _scene; }

private:
    template <class Call>
    void ForEachSystem(Call call);

    Scene& _scene;
    std::vector<SceneSystem*> _systemScratch;
    double _fixedAccumulator = 0.0;
    bool _renderEnabled = false;
};

}  // namespace rb
