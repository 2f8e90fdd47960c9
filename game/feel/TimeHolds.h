#pragma once
// The feel's holds on game time, on top of whatever time scale the core game set: the pause (time
// scale 0) and a hitstop (a short freeze when a car blows up). The first hold remembers the scale
// it found; while any hold lasts, a scale the core game set meanwhile (the weapon shop opening or
// closing) is taken as the one to go back to, and the hold is applied again; when the last hold
// ends that scale comes back exactly. So pausing over the open shop resumes to the shop's 0, and a
// shop closed during the pause resumes to 1. A scale set to the very value a hold applies (0 during
// a pause) looks like no change at all; the pause menu covers the screen, so no rules screen opens
// under it.
// Reached as `scene.System<TimeHolds>()`.
#include <cstdint>

#include "engine/core/SceneSystem.h"

namespace rb {

class TimeHolds final : public SceneSystem {
public:
    enum class Hold : uint8_t { Pause = 1, HitStop = 2 };

    explicit TimeHolds(Scene& scene) : SceneSystem(scene) {}

    // Hold game time at `scale` (never above what the core game has set).
    void Begin(Hold hold, float scale = 0.0f);
    void End(Hold hold);
    bool Holding(Hold hold) const { return (_holds & static_cast<uint8_t>(hold)) != 0; }
    bool Holding() const { return _holds != 0; }

    // A freeze of `seconds` of real time at `scale`; a second one while one lasts extends it.
    void HitStop(float seconds, float scale);

    // The time scale the core game wants; while nothing is held, the current one.
    float rulesScale() const;

    // Late in the frame: the hitstop ends on time, and a scale the core game set this frame is taken in
    // before the next frame's time is measured.
    void OnEndOfFrame() override;

private:
    void Apply();

    uint8_t _holds = 0;
    float _found = 1.0f;
    float _applied = 1.0f;
    float _pauseScale = 0.0f;
    float _hitStopScale = 0.0f;
    double _hitStopUntil = 0.0;
};

}  // namespace rb
