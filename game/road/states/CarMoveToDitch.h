#pragma once
// The car has lost control: skidding, it swerves towards its ditch point for 1.9 s and then blows
// up wherever it is.
#include "engine/math/Types.h"
#include "engine/sequence/Sequence.h"
#include "game/core/IState.h"

namespace rb {

class CharacterData;
class LostControlTracker;
class RoadCar;
class Rigidbody;
class Transform;
class WheelMarksList;

class CarMoveToDitch final : public IState {
public:
    static constexpr float kDuration = 1.9f;
    // Out of control the car runs at this share of its speed.
    static constexpr float kSpeedShare = 0.41f;

    CarMoveToDitch(RoadCar& roadCar, Rigidbody& rigidbody, const CharacterData& carData,
                   LostControlTracker& lostControlTracker, WheelMarksList* wheelMarksList);

    void Tick() override {}
    void OnEnter() override;
    void OnExit() override;

private:
    Sequence Swerve(Vector3 target);

    RoadCar& _roadCar;
    Transform& _carTransform;
    const CharacterData& _carData;
    LostControlTracker& _lostControlTracker;
    WheelMarksList* _wheelMarksList;
    ScopedSequence _swerve;
};

}  // namespace rb
