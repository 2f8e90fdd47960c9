/*
 * Moves the main camera to the best enabled rig, cutting or easing as the choice changes. Rigs
 * join and leave the list as they are enabled and disabled; Drive picks one, starts or advances a
 * blend and writes the resulting pose. Blend state carries over between frames, so Drive does its
 * work at most once per frame count.
 */
#include "engine/render/CameraRigs.h"

#include <atomic>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"

namespace rb {

namespace {
const ComponentRegistration<CameraRig> kRegistration{"CameraRig"};
std::atomic<uint64_t> gRigEnables{0};
}  // namespace

// --- CameraRig ---------------------------------------------------------------------------------------

void CameraRig::OnEnable() {
    // Pre-increment gives each enable a new serial, starting at 1, so re-enabling a rig puts it
    // ahead of others of equal priority.
    _enableSerial = ++gRigEnables;
    scene().System<CameraRigs>().Add(*this);
}

void CameraRig::OnDisable() { scene().System<CameraRigs>().Remove(*this); }

bool CameraRig::isLive() const {
    const CameraRigs* rigs = scene().FindSystem<CameraRigs>();
    return rigs && rigs->activeRig() == this;
}

// --- CameraRigs --------------------------------------------------------------------------------------

void CameraRigs::Remove(CameraRig& rig) {
    for (size_t i = 0; i < _rigs.size(); ++i)
        if (_rigs[i] == &rig) {
            _rigs.erase(_rigs.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

CameraRig* CameraRigs::Best() const {
    CameraRig* best = nullptr;
    for (CameraRig* rig : _rigs) {
        if (!best || rig->priority() > best->priority() ||
            (rig->priority() == best->priority() && rig->enableSerial() > best->enableSerial()))
            best = rig;
    }
    return best;
}

float CameraRigs::EaseInOut(float t) {
    t = math::Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

float CameraRigs::blendWeight() const {
    if (!_blending || _blendDuration <= 0.0f) return 1.0f;
    // Half a second into a 2 s blend, t is 0.25 and the weight 0.0625 * 2.5, about 0.156.
    return EaseInOut(_blendElapsed / _blendDuration);
}

CameraRigs::Pose CameraRigs::PoseOf(const CameraRig& rig, float cameraFov) const {
    const Transform& t = rig.transform();
    return {t.position(), t.rotation(), rig.fieldOfView() > 0.0f ? rig.fieldOfView() : cameraFov};
}

void CameraRigs::Apply(Camera& camera, const Pose& pose) {
    camera.transform().SetPositionAndRotation(pose.position, pose.rotation);
    camera.SetFieldOfView(pose.fieldOfView);
}

void CameraRigs::Drive() {
    const TimeState& time = scene().time();
    if (_drivenFrame == time.frameCount) return;
    _drivenFrame = time.frameCount;

    Camera* camera = Camera::Main(scene());
    CameraRig* best = Best();
    if (!camera || !best) {
        // Without a camera the best rig still becomes active, so a camera that turns up later is
        // placed on it at once, with no blend, if that rig is still the best.
        _active.Reset(best);
        _blending = false;
        return;
    }

    // A rig without a field of view of its own leaves the camera's own, not the last rig's.
    if (_ownFor.Get() != camera) {
        _ownFor.Reset(camera);
        // Must be read before Apply overwrites the camera's value, and only when the main camera
        // changes; a later read would return what a rig had set.
        _ownFieldOfView = camera->fieldOfView();
    }
    const float dt = _ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    if (best != _active.Get()) {
        // The first rig to drive cuts, as there is no earlier rig view to blend from.
        const bool hadRig = _hasDriven;
        const float duration = best->blendTime() >= 0.0f ? best->blendTime() : _defaultBlend;
        if (hadRig && duration > 0.0f) {
            // A blend interrupted by another change starts from wherever the camera is now.
            _from.Reset(_blending ? nullptr : _active.Get());
            // An uninterrupted blend reads the old rig's pose afresh each frame and so follows it
            // if it moves; this snapshot serves when _from is empty.
            _fromSnapshot = {camera->transform().position(), camera->transform().rotation(), camera->fieldOfView()};
            _blending = true;
            // Zero elapsed gives weight 0, so on the frame of the change the camera still shows
            // the starting pose.
            _blendElapsed = 0.0f;
            _blendDuration = duration;
        } else {
            _blending = false;
        }
        _active.Reset(best);
    } else if (_blending) {
        _blendElapsed += dt;
        if (_blendElapsed >= _blendDuration) _blending = false;
    }

    Pose pose = PoseOf(*best, _ownFieldOfView);
    if (_blending) {
        const Pose from = _from ? PoseOf(*_from, _ownFieldOfView) : _fromSnapshot;
        const float w = blendWeight();
        pose.position = math::Lerp(from.position, pose.position, w);
        pose.rotation = math::Slerp(from.rotation, pose.rotation, w);
        pose.fieldOfView = math::Lerp(from.fieldOfView, pose.fieldOfView, w);
    }
    Apply(*camera, pose);
    _hasDriven = true;
}

}  // namespace rb
