#pragma once
// A small punch of the main camera when the player is hit: the camera jolts along a direction and
// swings back to where it was over a fraction of a second. Applied after the camera rigs have
// placed the camera for the frame (and before drawing), so it rides on top of whatever moves the
// camera and never drifts it. Reached as `scene.System<CameraKick>()`.
#include "engine/core/Ref.h"
#include "engine/core/SceneSystem.h"
#include "engine/math/Types.h"

namespace rb {

class GameObject;

class CameraKick final : public SceneSystem {
public:
    explicit CameraKick(Scene& scene) : SceneSystem(scene) {}

    // After the camera rigs (-100), before the renderer and the listener's end of frame.
    int Priority() const override { return 0; }
    void OnRender() override { Apply(); }
    void OnEndOfFrame() override { Apply(); }

    // A jolt of `offset` (in the camera's own axes, metres) swinging back over `seconds` with
    // `vibrato` swings; a new punch replaces the running one.
    void Punch(const Vector3& offset, float seconds, int vibrato);
    bool punching() const { return _running; }
    // Where the punch holds the camera this frame, in the camera's own axes.
    Vector3 currentOffset() const { return _offset; }

private:
    void Apply();
    Vector3 OffsetAt(double elapsed) const;

    Ref<GameObject> _camera;
    Vector3 _punch{0.0f};
    float _seconds = 0.0f;
    int _vibrato = 1;
    double _startedAt = 0.0;
    bool _running = false;
    bool _moved = false;         // the camera stands displaced by us since the last frame
    Vector3 _base{0.0f};         // where the camera would be without the punch
    Vector3 _written{0.0f};      // where we put it
    Vector3 _offset{0.0f};
    int _appliedFrame = -1;
};

}  // namespace rb
