#pragma once
// Road cars on the real engine: the run's car (tests/support/content/templates/run_road_car.json:
// the part model, a driver, two gunners, an explosion) placed in a convoy slot of a small level,
// and fight positions beside the player with ditch points to either side. Everything sits under
// one level object, itself under a host as in the game, so a test can see a wreck stay inside its
// level.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "game/core/IDamageable.h"
#include "game/core/Level.h"
#include "game/enemies/Enemy.h"
#include "game/road/CarPart.h"
#include "game/road/FightPosition.h"
#include "game/road/LostControlTracker.h"
#include "game/road/RoadCar.h"
#include "tests/game/core/FieldWiring.h"
#include "tests/support/RunWorld.h"

namespace rb::test {

// Every OnDeath an IDamageable raised, with its kind.
struct DeathLog {
    std::vector<BulletType> kinds;
    void Listen(IDamageable& target) {
        target.OnDeath.Add(this, [this](IDamageable&, BulletType kind) { kinds.push_back(kind); });
    }
    int Count() const { return static_cast<int>(kinds.size()); }
};

// Whether the car's machine is in that state.
template <class State>
bool In(const RoadCar& car) {
    return dynamic_cast<State*>(car.currentState()) != nullptr;
}

class RoadCarTest : public ::testing::Test {
protected:
    RoadCarTest() {
        Random::Seed(5);
        level.transform().SetPosition({0.0f, 0.0f, 0.0f});
    }

    RunWorld run;
    TestWorld& world = run.world;
    // The level sits under its host, as a template level does in the game scene.
    GameObject& host = world.Create("Host");
    GameObject& level = MakeLevel();

    GameObject& MakeLevel() {
        GameObject& made = world.Create("Level", &host.transform());
        made.AddComponent<Level>();
        return made;
    }

    // A car in its own convoy slot at `slot`. `tune` changes the template's settings before the
    // car is made (its states take their ranges when it is created).
    RoadCar& Car(const Vector3& slot = Vector3(-20.0f, 0.0f, 0.0f), const std::function<void(RoadCar&)>& tune = {}) {
        GameObject& holder = world.Create("Convoy slot", &level.transform());
        holder.transform().SetPosition(slot);
        holder.SetActive(false);  // the copy is made asleep, tuned, then woken
        RoadCar& car = *run.Place("run_road_car", &holder.transform()).GetComponent<RoadCar>();
        if (tune) tune(car);
        holder.SetActive(true);
        return car;
    }

    // The run's fight position (ditch points 12 to the left and to the right) at `at`.
    FightPosition& Position(const Vector3& at = Vector3(0.0f, 0.0f, 6.0f)) {
        GameObject& position = run.Place("run_fight_position", &level.transform());
        position.transform().SetPosition(at);
        return *position.GetComponent<FightPosition>();
    }
    // A fight position without ditch points.
    FightPosition& BarePosition(const Vector3& at = Vector3(0.0f, 0.0f, 6.0f)) {
        GameObject& position = world.Create("Bare position", &level.transform());
        position.transform().SetPosition(at);
        return position.AddComponent<FightPosition>();
    }

    static Enemy& Soldier(RoadCar& car, const std::string& name) { return RunWorld::Get<Enemy>(car.gameObject(), name); }
    static Enemy& Driver(RoadCar& car) { return Soldier(car, "Driver"); }
    static CarPart& Part(RoadCar& car, const std::string& path) { return RunWorld::Get<CarPart>(car.gameObject(), "Parts/" + path); }
    static CarPart& Wheel(RoadCar& car, const char* corner) { return Part(car, std::string("Corner ") + corner + "/Wheel"); }

    // Frames until `done` holds, at most `seconds` of game time; false when it never did.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        const double end = world.Now() + seconds;
        while (!done()) {
            if (world.Now() > end) return false;
            world.Frame();
        }
        return true;
    }
};

}  // namespace rb::test
