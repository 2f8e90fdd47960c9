#pragma once
// The car explodes: it leaves its slot, every loop on it stops, the parts still on it are blown
// away and darken, everyone aboard dies, and the wreck is removed 5 s later.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/sequence/Sequence.h"
#include "game/core/IState.h"
#include "game/road/Explosion.h"

namespace rb {

class CarPart;
class Enemy;
class LostControlTracker;
class RoadCar;

class CarDieState final : public IState {
public:
    static constexpr float kWreckLifetime = 5.0f;
    static constexpr float kFadeTime = 0.65f;

    CarDieState(RoadCar& roadCar, const std::vector<Ref<CarPart>>& carParts, const std::vector<Ref<Enemy>>& passengers,
                LostControlTracker& lostControlTracker, Explosion explosionData);

    void Tick() override {}
    void OnEnter() override;
    void OnExit() override {}

private:
    Sequence RemoveWreck();

    RoadCar& _roadCar;
    const std::vector<Ref<CarPart>>& _carParts;  // the car's own list: parts that fell off are gone from it
    const std::vector<Ref<Enemy>>& _passengers;
    LostControlTracker& _lostControlTracker;
    Explosion _explosionData;
};

}  // namespace rb
