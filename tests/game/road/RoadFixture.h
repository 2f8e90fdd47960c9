#pragma once
// The treadmill road on the real engine: the run's road (tests/support/content/templates/run_road.json:
// four straight pieces 105.6 apart along X in front of and behind the player, the turn piece with its
// three paths and dollies, the convoy's parent and the fight positions' parent) under a level
// object, with a bare player standing at the origin facing down the road (-X). Cars of the run may
// ride in the convoy. Road tests step physics one frame at a time (a frame of 0.02 s is one step);
// ride tests run frames of 1/60 s.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Random.h"
#include "game/core/Level.h"
#include "game/player/Player.h"
#include "game/road/RoadCar.h"
#include "game/road/RoadMove.h"
#include "game/road/RoadPart.h"
#include "tests/game/core/FieldWiring.h"
#include "tests/support/RunWorld.h"

namespace rb::test {

// One physics step per frame: the road's own clock.
inline constexpr float kStepFrame = 0.02f;

class RoadTest : public ::testing::Test {
protected:
    RoadTest() { Random::Seed(3); }

    RunWorld run;
    TestWorld& world = run.world;
    GameObject& levelObject = world.Create("Level");
    Level& level = levelObject.AddComponent<Level>();
    GameObject& playerObject = MakePlayer();
    Player& player = *playerObject.GetComponent<Player>();

    // The road of templates/<name>.json under the level, made asleep: the cars are placed in its
    // convoy at `carSlots`, `tune` changes its settings, and then it wakes (and gathers the cars).
    RoadMove& Road(std::initializer_list<Vector3> carSlots = {}, const std::function<void(RoadMove&)>& tune = {},
                   const std::string& name = "run_road") {
        GameObject& holder = world.Create("Road holder", &levelObject.transform());
        _holder = &holder;
        holder.SetActive(false);
        _road = &run.Place(name, &holder.transform());
        RoadMove& road = *_road->GetComponent<RoadMove>();
        SetRef(road, "_level", level);
        SetRef(road, "_player", player);
        for (const Vector3& slot : carSlots) {
            GameObject& car = run.Place("run_road_car", &Convoy());
            car.transform().SetLocalPosition(slot);
        }
        _attackPoints = &RunWorld::Child(*_road, "AttackPoints").transform();
        if (tune) tune(road);
        holder.SetActive(true);
        return road;
    }

    // Takes the road placed last out of the level at once, its cars with it.
    void RemoveRoad() {
        world.scene.DestroyImmediate(*_holder);
        _holder = _road = nullptr;
    }

    RoadPart& Piece(int index) { return RunWorld::Get<RoadPart>(*_road, "Piece " + std::to_string(index)); }
    RoadPart& Turn() { return RunWorld::Get<RoadPart>(*_road, "Turn"); }
    Transform& Convoy() { return RunWorld::Child(*_road, "Convoy").transform(); }
    // The fight positions' parent, wherever its ride has taken it.
    Transform& AttackPoints() { return *_attackPoints; }
    RoadCar& Car(int index) { return *Convoy().GetChild(index)->gameObject().GetComponent<RoadCar>(); }

    // One physics step (and the frame around it).
    void Step() { world.Frame(kStepFrame); }
    // Steps until the front piece changes, at most `limit`; returns how many were run, or -1.
    int StepsToNextRecycle(const RoadMove& road, int limit = 2000) {
        const RoadPart* front = road.renewableRoad().front().Get();
        for (int steps = 1; steps <= limit; ++steps) {
            Step();
            if (road.renewableRoad().front().Get() != front) return steps;
        }
        return -1;
    }

private:
    GameObject& MakePlayer() {
        GameObject& made = world.Create("Player", &levelObject.transform());
        made.transform().SetRotation(math::Euler(0.0f, -90.0f, 0.0f));
        made.AddComponent<Player>();
        return made;
    }

    GameObject* _holder = nullptr;
    GameObject* _road = nullptr;
    Transform* _attackPoints = nullptr;
};

}  // namespace rb::test
