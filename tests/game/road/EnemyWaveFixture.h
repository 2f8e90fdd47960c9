#pragma once
// Waves of road cars on the real engine: the run's wave templates (tests/support/content/templates/
// run_enemy_wave*.json: cars in the convoy, a sleeping reserve, fight positions beside the player)
// placed under the level of the road car fixture, and a player the cars are sent against.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "game/player/Player.h"
#include "game/road/EnemyWave.h"
#include "game/road/EnemyWavesList.h"
#include "tests/game/road/RoadCarFixture.h"

namespace rb::test {

class EnemyWaveTest : public RoadCarTest {
protected:
    GameObject& player = world.Create("Player", &level.transform());
    // The target the cars carry to their soldiers (a bare one: no behaviour of its own).
    Player& target = player.AddComponent<Player>();

    // A copy of templates/<name>.json under the level; its cars wake in the convoy.
    EnemyWave& Wave(const std::string& name = "run_enemy_wave") {
        _wave = &run.Place(name, &level.transform());
        return *_wave->GetComponent<EnemyWave>();
    }
    // Starts the wave as the player's trigger does, with the player and without soldiers' arms.
    void Activate(EnemyWave& wave) { wave.Activate(&target, nullptr); }

    // The car or position of that name in the wave placed last ("A", "P1"), or in `root`.
    RoadCar& CarOf(const std::string& name) { return CarIn(*_wave, name); }
    FightPosition& PositionOf(const std::string& name) { return RunWorld::Get<FightPosition>(*_wave, "Positions/" + name); }
    static RoadCar& CarIn(GameObject& root, const std::string& name) { return RunWorld::Get<RoadCar>(root, "Convoy/" + name); }

    static void Kill(RoadCar& car) { car.TakeDamage(RoadCar::kDeadlyDamage, BulletType::Rifle); }

    // The position the car was sent to ("P1"), or "" while it waits in the convoy.
    static std::string HeldBy(const RoadCar& car) {
        const Transform* target = car.MoveTarget();
        return target ? target->gameObject().name() : std::string();
    }
    // The busy positions of the wave placed last, in list order ("P1 P2").
    std::string Busy(const char* const* names = kPositions) {
        std::string busy;
        for (const char* const* name = names; *name; ++name)
            if (PositionOf(*name).IsBusy) busy += (busy.empty() ? "" : " ") + std::string(*name);
        return busy;
    }
    static constexpr const char* kPositions[] = {"P1", "P2", "P3", "P4", nullptr};

private:
    GameObject* _wave = nullptr;
};

}  // namespace rb::test
