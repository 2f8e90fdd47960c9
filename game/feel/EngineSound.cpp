/*
 * Keeps one looping voice tuned to a speed. Each LateUpdate takes the speed from SetSpeed or
 * measures it, restarts the voice if it is not playing, eases the pitch towards PitchFor and
 * writes pitch, volume and pan to the audio system. A dead owner or a disable stops the voice and
 * clears its handle.
 */
#include "game/feel/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "game/core/IDamageable.h"
#include "game/feel/SoundBoard.h"
#include "game/road/RoadMove.h"

namespace rb {

namespace {
const ComponentRegistration<EngineSound> kRegistration{"EngineSound"};
}

void EngineSound::Fields(FieldVisitor& v) {
    v("_cue", _cue);
    v("_idlePitch", _idlePitch, Range{0.05f, 8.0f});
    v("_topPitch", _topPitch, Range{0.05f, 8.0f});
    v("_topSpeed", _topSpeed, Range{0.1f, 1000.0f});
    v("_volume", _volume, Range{0.0f, 4.0f});
    v("_response", _response, Range{0.1f, 100.0f});
}

// At the default settings 15 m/s gives t = 0.5 and a pitch of 0.7 + 0.9 * 0.5 = 1.15.
float EngineSound::PitchFor(float metresPerSecond) const {
    const float t = std::clamp(metresPerSecond / _topSpeed, 0.0f, 1.0f);
    return _idlePitch + (_topPitch - _idlePitch) * t;
}

void EngineSound::SetSpeed(float metresPerSecond) {
    _speed = std::max(0.0f, metresPerSecond);
    _speedGiven = true;
}

void EngineSound::OnEnable() {
    _owner = GetComponent<IDamageable>();
    _road = scene().FindObjectOfType<RoadMove>();
    // Seeds the measurement, so the first frame does not read the way from the origin as speed.
    _lastPosition = transform().position();
    _pitch = PitchFor(_speed);
}

void EngineSound::OnDisable() {
    if (AudioSystem* audio = scene().FindSystem<AudioSystem>()) audio->Stop(_voice);
    _voice = {};
}

void EngineSound::LateUpdate() {
    if (_owner && !_owner->IsAlive()) {
        if (_voice) scene().System<AudioSystem>().Stop(_voice);
        _voice = {};
        return;
    }
    const float dt = scene().time().deltaTime;
    const Vector3 position = transform().position();
    // Paused time tells nothing about speed: the last one is kept.
    if (!_speedGiven && dt > 0.0f) {
        const Vector3 road = _road ? _road->moveVector() * _road->moveSpeed() : Vector3(0.0f);
        _speed = glm::length((position - _lastPosition) / dt - road);
    }
    // Updated even when the speed was given, so a later measured frame spans one frame of
    // movement.
    _lastPosition = position;
    // Without this reset a single SetSpeed would switch measuring off for good.
    _speedGiven = false;
    SoundBoard* board = SoundBoard::Current();
    const SoundCue* cue = board ? board->Cue(_cue) : nullptr;
    if (!cue) return;
    AudioSystem& audio = scene().System<AudioSystem>();
    // Started here rather than on enable, so the board may wake after the car; a loop that lost its
    // voice to a busier moment comes back.
    if (!audio.IsPlaying(_voice)) _voice = board->PlayAt(_cue, position);
    if (!_voice) return;
    // An exponential approach, independent of frame rate: at a response of 6 and 1/60 s it covers
    // about 10 % of the gap. Unscaled time lets the pitch settle while game time is slowed.
    const float follow = 1.0f - std::exp(-_response * scene().time().unscaledDeltaTime);
    _pitch += (PitchFor(_speed) - _pitch) * follow;

    const SpatialMix mix =
        cue->Spatial ? Spatialize(audio.Listener(), position, Falloff{cue->MinDistance, cue->MaxDistance, 0.8f})
                     : SpatialMix{};
    audio.SetPitch(_voice, _pitch * cue->Pitch);
    audio.SetVolume(_voice, cue->Volume * _volume * mix.gain);
    audio.SetPan(_voice, mix.pan);
}

}  // namespace rb
