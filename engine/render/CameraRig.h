#pragma once
// A place the main camera can be driven to: its own transform's pose, an integer priority and an
// optional field of view. Of all enabled rigs the one with the highest priority drives the main
// camera; between equal priorities the rig enabled last wins. See CameraRigs for the blending.
#include <cstdint>

#include "engine/core/Component.h"

namespace rb {

class CameraRig final : public Component {
public:
    void Fields(FieldVisitor& v) override {
        v("_priority", _priority);
        v("_fieldOfView", _fieldOfView, Range{0.0f, 179.0f});
        v("_blendTime", _blendTime);
    }

    int priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }
    // 0: leave the camera's own field of view.
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    // Seconds of the blend when the camera moves to this rig; below 0 the default (2 s) is used.
    float blendTime() const { return _blendTime; }
    void SetBlendTime(float seconds) { _blendTime = seconds; }

    // Grows with every enable, across all rigs: the tie-breaker.
    uint64_t enableSerial() const { return _enableSerial; }
    // This rig is the one driving the main camera now (it may still be blending in).
    bool isLive() const;

private:
    void OnEnable() override;
    void OnDisable() override;

    int _priority = 10;
    float _fieldOfView = 0.0f;
    float _blendTime = -1.0f;
    uint64_t _enableSerial = 0;
};

}  // namespace rb
