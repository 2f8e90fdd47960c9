#pragma once
// Drives the main camera from the live camera rig, once per frame after every LateUpdate (in the
// render phase before drawing, else at the end of the frame, so headless runs behave the same).
// A change of rig blends from where the camera was (or from the previous rig while it lives) to
// the new rig with ease-in-out over the new rig's blend time, 2 s by default. Blends run on
// unscaled time by default, so a camera still moves while the game is paused.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/math/Types.h"
#include "engine/render/Camera.h"

namespace rb {

class CameraRig;
class Camera;

class CameraRigs final : public SceneSystem {
public:
    static constexpr float kDefaultBlendSeconds = 2.0f;

    explicit CameraRigs(Scene& scene) : SceneSystem(scene) {}

    int Priority() const override { return -100; }  // before the renderer draws
    void OnRender() override { Drive(); }
    void OnEndOfFrame() override { Drive(); }

    // The highest-priority enabled rig (ties: enabled last); null when there is none.
    CameraRig* Best() const;
    // The rig driving the camera since the last drive.
    CameraRig* activeRig() const { return _active.Get(); }
    bool isBlending() const { return _blending; }
    // Eased progress of the running blend, 0 to 1 (1 when not blending).
    float blendWeight() const;

    float defaultBlend() const { return _defaultBlend; }
    void SetDefaultBlend(float seconds) { _defaultBlend = seconds; }
    bool ignoreTimeScale() const { return _ignoreTimeScale; }
    void SetIgnoreTimeScale(bool ignore) { _ignoreTimeScale = ignore; }

    // Moves the main camera for this frame; a second call in the same frame does nothing.
    void Drive();

    void Add(CameraRig& rig) { _rigs.push_back(&rig); }
    void Remove(CameraRig& rig);

    // Smooth start and stop: 3t^2 - 2t^3.
    static float EaseInOut(float t);

private:
    struct Pose {
        Vector3 position{0.0f};
        Quaternion rotation{1, 0, 0, 0};
        float fieldOfView = 60.0f;
    };
    Pose PoseOf(const CameraRig& rig, float cameraFov) const;
    void Apply(Camera& camera, const Pose& pose);

    std::vector<CameraRig*> _rigs;
    Ref<CameraRig> _active;
    Ref<CameraRig> _from;    // the rig blended away from, while it lives and the blend is simple
    Pose _fromSnapshot;      // where the camera was when the blend began
    Ref<Camera> _ownFor;     // the camera whose own field of view is kept below
    float _ownFieldOfView = 60.0f;  // before any rig drove it: what rigs without one of their own use
    bool _blending = false;
    float _blendElapsed = 0.0f;
    float _blendDuration = 0.0f;
    float _defaultBlend = kDefaultBlendSeconds;
    bool _ignoreTimeScale = true;
    bool _hasDriven = false;  // the camera has followed a rig before: later changes blend
    int _drivenFrame = -1;
};

}  // namespace rb
