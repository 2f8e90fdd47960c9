#pragma once
// A headless world for tests: the real scene and frame loop, driven frame by frame at 60 fps.
#include <string>

#include "engine/core/Scene.h"
#include "engine/loop/FrameLoop.h"

namespace rb::test {

class TestWorld {
public:
    TestWorld() : loop(scene) {}

    Scene scene;
    FrameLoop loop;

    GameObject& Create(std::string name = "GameObject", Transform* parent = nullptr) {
        return scene.CreateGameObject(std::move(name), parent);
    }
    void Frame(float realSeconds = FrameLoop::kHeadlessFrameSeconds) { loop.RunFrame(realSeconds); }
    void RunFrames(int n) { loop.RunFrames(n); }
    // Frames until `seconds` more of unscaled time have passed.
    void RunFor(float seconds) { loop.RunFor(seconds); }
    // Frames until the scaled game time reaches `seconds` (since the world began).
    void RunUntil(float seconds) {
        while (scene.time().time + 1e-6 < seconds) loop.RunFrame();
    }
    double Now() const { return scene.time().time; }
};

}  // namespace rb::test
