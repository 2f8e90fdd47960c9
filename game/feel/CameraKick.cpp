#include "game/feel/CameraKick.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Scene.h"

namespace rb {

void CameraKick::Punch(const Vector3& offset, float seconds, int vibrato) {
    if (seconds <= 0.0f) return;
    _punch = offset;
    _seconds = seconds;
    _vibrato = std::max(1, vibrato);
    _startedAt = scene().time().unscaledTime;
    _running = true;
}

// A damped swing that starts at full strength and ends exactly at rest.
Vector3 CameraKick::OffsetAt(double elapsed) const {
    const double t = std::clamp(elapsed / _seconds, 0.0, 1.0);
    const double swing = std::cos(std::numbers::pi * _vibrato * t) * (1.0 - t) * (1.0 - t);
    return _punch * static_cast<float>(swing);
}

void CameraKick::Apply() {
    const int frame = scene().time().frameCount;
    if (frame == _appliedFrame) return;
    _appliedFrame = frame;
    if (!_running && !_moved) return;

    if (!_camera || !_camera->activeInHierarchy()) _camera = scene().FindWithTag("MainCamera");
    if (!_camera) {
        _running = _moved = false;
        return;
    }
    Transform& camera = _camera->transform();
    // The camera stands where we left it unless something (a rig) placed it since: then that is
    // where it would be without the punch.
    const Vector3 now = camera.position();
    if (!_moved || glm::length(now - _written) > 1e-5f) _base = now;

    const double elapsed = scene().time().unscaledTime - _startedAt;
    if (_running && elapsed >= _seconds) _running = false;
    _offset = _running ? OffsetAt(elapsed) : Vector3(0.0f);
    const Vector3 placed = _base + camera.rotation() * _offset;
    camera.SetPosition(placed);
    _written = camera.position();
    _moved = _running;
}

}  // namespace rb
