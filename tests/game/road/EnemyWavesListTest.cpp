// The level's waves are fought one after another: each trigger starts the next, and the trigger
// that finds none left reports every wave clear, which is how a level is won.
#include <gtest/gtest.h>

#include <vector>

#include "game/road/states/AttackPlayerState.h"
#include "tests/game/road/EnemyWaveFixture.h"

namespace rb {
namespace {

using EnemyWaveTest = test::EnemyWaveTest;
using test::In;

class EnemyWavesListTest : public EnemyWaveTest {
protected:
    EnemyWavesList& List(const char* name) {
        _list = &run.Place(name, &level.transform());
        EnemyWavesList& list = *_list->GetComponent<EnemyWavesList>();
        list.Init(&target, nullptr);
        list.OnAllWavesClear.Add(&wins, [this] { ++wins; });
        return list;
    }
    EnemyWave& WaveAt(const char* name) { return test::RunWorld::Get<EnemyWave>(*_list, name); }
    // Only while the car waits in the convoy: a car sent rides under its position.
    RoadCar& CarAt(const char* wave, const char* car) { return CarIn(test::RunWorld::Child(*_list, wave), car); }

    int wins = 0;

private:
    GameObject* _list = nullptr;
};

TEST_F(EnemyWavesListTest, AListWithoutWavesIsAllClearOnTheFirstTrigger) {
    EnemyWavesList& list = List("run_enemy_waves_none");
    world.Frame();
    EXPECT_FALSE(list.AllWavesClear());
    EXPECT_FALSE(list.CurrentWaveEliminated());

    list.TriggerNewWave();
    EXPECT_TRUE(list.AllWavesClear());
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(list.CurrentWave(), nullptr);

    list.TriggerNewWave();
    EXPECT_EQ(wins, 1) << "every wave is reported clear once";
}

// Triggered in order; the current wave is the one triggered last, and it is eliminated only once
// each of its cars is dead; the third trigger finds the list exhausted.
TEST_F(EnemyWavesListTest, EachTriggerStartsTheNextWaveUntilNoneIsLeft) {
    EnemyWavesList& list = List("run_enemy_waves_list");
    EnemyWave& first = WaveAt("Wave 1");
    EnemyWave& second = WaveAt("Wave 2");
    RoadCar& firstA = CarAt("Wave 1", "A");
    RoadCar& firstB = CarAt("Wave 1", "B");
    RoadCar& secondA = CarAt("Wave 2", "A");
    RoadCar& secondB = CarAt("Wave 2", "B");
    world.Frame();

    list.TriggerNewWave();
    EXPECT_EQ(list.CurrentWave(), &first);
    EXPECT_TRUE(first.IsActivated());
    EXPECT_FALSE(second.IsActivated());
    EXPECT_EQ(firstA.player(), &target) << "the list's player reaches the cars";
    EXPECT_EQ(HeldBy(secondA), "") << "the second wave's cars wait in the convoy";

    world.RunFor(1.0f);
    Kill(firstA);
    EXPECT_FALSE(list.CurrentWaveEliminated());
    Kill(firstB);
    EXPECT_TRUE(list.CurrentWaveEliminated());
    EXPECT_FALSE(list.AllWavesClear());

    list.TriggerNewWave();
    EXPECT_EQ(list.CurrentWave(), &second);
    EXPECT_FALSE(list.CurrentWaveEliminated());
    EXPECT_EQ(HeldBy(secondB), "P2");
    world.RunFor(1.0f);
    Kill(secondA);
    Kill(secondB);
    EXPECT_TRUE(list.CurrentWaveEliminated());
    EXPECT_EQ(wins, 0) << "clearing the last wave is not yet the win: the next trigger says so";

    list.TriggerNewWave();
    EXPECT_TRUE(list.AllWavesClear());
    EXPECT_EQ(wins, 1);
}

// Frame by frame, as the player's machine drives the list (trigger at the start and whenever the
// current wave is eliminated) and with every car shot the moment it attacks: the level is won
// once, after all four cars have died.
TEST_F(EnemyWavesListTest, ShootingEveryCarThatAttacksWinsTheLevel) {
    EnemyWavesList& list = List("run_enemy_waves_list");
    // Refs: the first wave's wrecks are removed while the second is fought.
    const std::vector<Ref<RoadCar>> cars = {CarAt("Wave 1", "A"), CarAt("Wave 1", "B"), CarAt("Wave 2", "A"),
                                            CarAt("Wave 2", "B")};
    test::DeathLog deaths;
    for (const Ref<RoadCar>& car : cars) deaths.Listen(*car);
    world.Frame();

    const bool won = RunUntil(
        [&] {
            if (!list.AllWavesClear() && (!list.CurrentWave() || list.CurrentWaveEliminated())) list.TriggerNewWave();
            for (const Ref<RoadCar>& car : cars)
                if (car && car->IsAlive() && In<AttackPlayerState>(*car)) Kill(*car);
            return wins > 0;
        },
        30.0f);
    ASSERT_TRUE(won);
    EXPECT_EQ(deaths.Count(), 4);
    world.RunFrames(10);
    EXPECT_EQ(wins, 1);
}

}  // namespace
}  // namespace rb
