#pragma once
// Turns every enabled LookAtCamera once per frame, after all frame updates and after the camera
// rigs have placed the main camera (before drawing, else at the end of the frame, so headless runs
// behave the same).
#include <vector>

#include "engine/core/SceneSystem.h"

namespace rb {

class LookAtCamera;

class LookAtCameraSystem final : public SceneSystem {
public:
    explicit LookAtCameraSystem(Scene& scene) : SceneSystem(scene) {}

    // After the camera rigs (-100), before the renderer draws.
    int Priority() const override { return -90; }
    void OnRender() override { FaceAll(); }
    void OnEndOfFrame() override { FaceAll(); }

    void Add(LookAtCamera& billboard) { _billboards.push_back(&billboard); }
    void Remove(LookAtCamera& billboard);

private:
    // Once per frame: a windowed frame reaches both the render and the end of the frame.
    void FaceAll();

    std::vector<LookAtCamera*> _billboards;
    int _facedFrame = -1;
};

}  // namespace rb
