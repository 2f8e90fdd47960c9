#pragma once
// The car rides in its wave's convoy and weaves about its place there, one random move after
// another, each over a random time between one and two wiggle times.
#include "engine/math/Types.h"
#include "engine/sequence/Sequence.h"
#include "game/core/IState.h"

namespace rb {

class RoadCar;
class Rigidbody;
class Transform;

class FollowWaveState final : public IState {
public:
    // A car behind its target never cuts across more than this sideways in one move.
    static constexpr float kMaxSidewaysCut = 10.0f;

    FollowWaveState(RoadCar& roadCar, Rigidbody& rigidbody, Vector2 wiggleZ, Vector2 wiggleX, float wiggleTime);

    void Tick() override {}
    void OnEnter() override;
    void OnExit() override;

private:
    Sequence Weave();

    RoadCar& _roadCar;
    Transform& _carTransform;
    Vector2 _wiggleZ;
    Vector2 _wiggleX;
    float _wiggleTime;
    Vector3 _originalPos{0.0f};
    ScopedSequence _weave;
};

}  // namespace rb
