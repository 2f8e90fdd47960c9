#pragma once
// The running engine of a car (or a helicopter's rotor): the cue's loop, heard from the object, its
// pitch rising with speed. The speed is measured from the object's movement, or told by the car
// (SetSpeed) when it knows better; the road moves past a player who stands still, so a measured
// speed is taken over the road (a car keeping pace beside the player drives at the road's speed).
// A car that has died is silent.
#include "engine/audio/Mixer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "game/feel/FeelCue.h"

namespace rb {

class IDamageable;
class RoadMove;

class EngineSound final : public Component {
public:
    void Fields(FieldVisitor& v) override;

    // This frame's speed in metres per second, instead of the measured one.
    void SetSpeed(float metresPerSecond);
    float speed() const { return _speed; }
    float currentPitch() const { return _pitch; }
    VoiceHandle voice() const { return _voice; }

    // The pitch for a speed: from _idlePitch standing still to _topPitch at _topSpeed and beyond.
    float PitchFor(float metresPerSecond) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    FeelCue _cue = FeelCue::CarEngine;
    float _idlePitch = 0.7f;
    float _topPitch = 1.6f;
    float _topSpeed = 30.0f;
    float _volume = 1.0f;
    float _response = 6.0f;  // how fast the pitch follows the speed (per second)

    Ref<RoadMove> _road;
    const IDamageable* _owner = nullptr;  // the car itself, beside this component on its object
    VoiceHandle _voice;
    Vector3 _lastPosition{0.0f};
    float _speed = 0.0f;
    float _pitch = 1.0f;
    bool _speedGiven = false;
};

}  // namespace rb
