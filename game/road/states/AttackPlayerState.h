#pragma once
// The car has reached its slot: its soldiers are armed and it swings from side to side about the
// slot, each swing the other way with a fresh random width.
#include "engine/math/Types.h"
#include "engine/sequence/Sequence.h"
#include "game/core/IState.h"

namespace rb {

class RoadCar;
class Rigidbody;
class Transform;

class AttackPlayerState final : public IState {
public:
    AttackPlayerState(RoadCar& roadCar, Rigidbody& rigidbody, Vector2 amplitude, float wiggleTime);

    void Tick() override {}
    void OnEnter() override;
    void OnExit() override;

private:
    Sequence Swing();

    RoadCar& _roadCar;
    Transform& _carTransform;
    Vector2 _amplitude;
    float _wiggleTime;
    ScopedSequence _swing;
};

}  // namespace rb
