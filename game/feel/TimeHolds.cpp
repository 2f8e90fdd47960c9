/*
 * Folds the active holds into one time scale, the lowest of the core game's own and each hold's.
 * Begin, End and OnEndOfFrame first compare the current scale with the last one applied, and take
 * a difference as the core game's new wish.
 */
#include "game/feel/TimeHolds.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/loop/Time.h"

namespace rb {

float TimeHolds::rulesScale() const { return _holds ? _found : Time::TimeScale(); }

void TimeHolds::Begin(Hold hold, float scale) {
    if (_holds == 0) {
        _found = Time::TimeScale();
    } else if (Time::TimeScale() != _applied) {
        _found = Time::TimeScale();  // the core game moved it since the last hold was applied
    }
    _holds |= static_cast<uint8_t>(hold);
    (hold == Hold::Pause ? _pauseScale : _hitStopScale) = std::max(0.0f, scale);
    Apply();
}

void TimeHolds::End(Hold hold) {
    if (!Holding(hold)) return;
    if (Time::TimeScale() != _applied) _found = Time::TimeScale();
    _holds &= static_cast<uint8_t>(~static_cast<uint8_t>(hold));
    if (_holds == 0) {
        Time::SetTimeScale(_found);
        _applied = _found;
        return;
    }
    Apply();
}

void TimeHolds::HitStop(float seconds, float scale) {
    if (seconds <= 0.0f) return;
    // Unscaled time keeps running at scale 0, so a full freeze can still end.
    const double until = scene().time().unscaledTime + seconds;
    _hitStopUntil = Holding(Hold::HitStop) ? std::max(_hitStopUntil, until) : until;
    Begin(Hold::HitStop, scale);
}

// With 1 found, a pause at 0 and a hitstop at 0.1 give 0; ending the pause gives 0.1, ending both
// gives 1.
void TimeHolds::Apply() {
    float scale = _found;
    if (Holding(Hold::Pause)) scale = std::min(scale, _pauseScale);
    if (Holding(Hold::HitStop)) scale = std::min(scale, _hitStopScale);
    Time::SetTimeScale(scale);
    // Read back from Time so that the exact comparisons elsewhere match what it really holds.
    _applied = Time::TimeScale();
}

void TimeHolds::OnEndOfFrame() {
    if (_holds == 0) return;
    if (Time::TimeScale() != _applied) {
        _found = Time::TimeScale();
        Apply();
    }
    if (Holding(Hold::HitStop) && scene().time().unscaledTime + 1e-9 >= _hitStopUntil) End(Hold::HitStop);
}

}  // namespace rb
