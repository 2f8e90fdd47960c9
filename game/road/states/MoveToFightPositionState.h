#pragma once
// The car drives from the convoy to its fight position at its own speed, turning to match the
// position's heading on the way; arriving ends its move.
#include "engine/sequence/Sequence.h"
#include "game/core/IState.h"

namespace rb {

class CharacterData;
class RoadCar;
class Rigidbody;
class Transform;

class MoveToFightPositionState final : public IState {
public:
    MoveToFightPositionState(RoadCar& roadCar, Rigidbody& rigidbody, const CharacterData& carData);

    void Tick() override;
    void OnEnter() override;
    void OnExit() override;

private:
    Sequence Drive();

    RoadCar& _roadCar;
    Transform& _carTransform;
    const CharacterData& _carData;
    ScopedSequence _drive;
};

}  // namespace rb
