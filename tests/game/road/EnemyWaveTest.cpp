// A wave sends its cars to free fight positions, two at first and one per death, wakes its
// reserve at the back of the queue, and is cleared when every car it counted has died, also when
// a car dies in the convoy or no position is free for a while.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "game/road/states/AttackPlayerState.h"
#include "game/road/states/FollowWaveState.h"
#include "game/road/states/MoveToFightPositionState.h"
#include "tests/game/road/EnemyWaveFixture.h"

namespace rb {
namespace {

using EnemyWaveTest = test::EnemyWaveTest;
using test::In;

// Start cars A, B, C, reserve D, four positions: two are held at any time, a freed position is
// the first one taken again, and D joins behind C.
TEST_F(EnemyWaveTest, TheWaveSendsTwoCarsThenOnePerDeathUntilEveryCarIsDead) {
    EnemyWave& wave = Wave();
    RoadCar& a = CarOf("A");
    RoadCar& b = CarOf("B");
    RoadCar& c = CarOf("C");
    RoadCar& d = CarOf("D");
    int cleared = 0;
    wave.OnCleared.Add(&cleared, [&cleared](EnemyWave&) { ++cleared; });
    world.RunFrames(2);
    EXPECT_FALSE(d.gameObject().activeSelf()) << "the reserve sleeps until a death wakes it";
    EXPECT_EQ(HeldBy(a), "") << "nothing is sent before the wave starts";

    Activate(wave);
    EXPECT_EQ(wave.CarsCount(), 4);
    EXPECT_EQ(HeldBy(a), "P1");
    EXPECT_EQ(HeldBy(b), "P2");
    EXPECT_EQ(HeldBy(c), "");
    EXPECT_EQ(a.player(), &target) << "a car sent carries the player to its soldiers";
    EXPECT_EQ(Busy(), "P1 P2");
    ASSERT_TRUE(RunUntil([&] { return In<AttackPlayerState>(a) && In<AttackPlayerState>(b); }, 6.0f))
        << "both cars drive to their positions and attack";
    EXPECT_TRUE(In<FollowWaveState>(c));

    Kill(a);
    EXPECT_EQ(wave.CarsCount(), 3);
    EXPECT_TRUE(d.gameObject().activeSelf()) << "A's death wakes the reserve";
    EXPECT_EQ(HeldBy(c), "P1") << "the front of the queue takes the first free position, not P3";
    EXPECT_EQ(HeldBy(d), "") << "the reserve joins behind C";
    EXPECT_EQ(Busy(), "P1 P2");
    world.RunFrames(2);
    EXPECT_TRUE(In<FollowWaveState>(d)) << "the woken reserve falls in with the convoy";
    EXPECT_TRUE(In<MoveToFightPositionState>(c));

    world.RunFor(1.0f);
    Kill(b);
    EXPECT_EQ(wave.CarsCount(), 2);
    EXPECT_EQ(HeldBy(d), "P2");
    EXPECT_EQ(Busy(), "P1 P2");

    world.RunFor(1.0f);
    Kill(c);
    EXPECT_EQ(wave.CarsCount(), 1);
    EXPECT_EQ(Busy(), "P2") << "nobody is left to send";
    EXPECT_FALSE(wave.IsCleared());

    ASSERT_TRUE(RunUntil([&] { return In<AttackPlayerState>(d); }, 6.0f));
    Kill(d);
    EXPECT_EQ(wave.CarsCount(), 0);
    EXPECT_TRUE(wave.IsCleared());
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(Busy(), "");

    world.RunFor(6.0f);  // the wrecks burn out and are removed; the wave stays cleared
    EXPECT_TRUE(wave.IsCleared());
    EXPECT_EQ(cleared, 1);
}

// Three cars and one position: the car that finds no position waits at the front of the queue and
// is the next one sent, so the wave still clears.
TEST_F(EnemyWaveTest, ACarFindingNoFreePositionIsTheNextOneSent) {
    LogCapture log;
    EnemyWave& wave = Wave("run_enemy_wave_one_position");
    RoadCar& a = CarOf("A");
    RoadCar& b = CarOf("B");
    RoadCar& c = CarOf("C");
    world.Frame();

    Activate(wave);
    EXPECT_EQ(log.Count("No Available FightPosition"), 1);
    EXPECT_EQ(HeldBy(a), "P1");
    EXPECT_EQ(HeldBy(b), "");
    ASSERT_TRUE(RunUntil([&] { return In<AttackPlayerState>(a); }, 6.0f));
    EXPECT_TRUE(In<FollowWaveState>(b)) << "the car without a position stays in the convoy";

    Kill(a);
    EXPECT_EQ(HeldBy(b), "P1") << "B went back to the front of the queue, ahead of C";
    EXPECT_EQ(HeldBy(c), "");
    ASSERT_TRUE(RunUntil([&] { return In<AttackPlayerState>(b); }, 6.0f));

    Kill(b);
    EXPECT_EQ(HeldBy(c), "P1");
    ASSERT_TRUE(RunUntil([&] { return In<AttackPlayerState>(c); }, 6.0f));
    EXPECT_FALSE(wave.IsCleared());

    Kill(c);
    EXPECT_TRUE(wave.IsCleared());
    EXPECT_EQ(log.Count("No Available FightPosition"), 1) << "a death frees a position before the next car is sent";
}

// A car that dies before it is sent (shot in the convoy, or dead or gone before the wave starts)
// still counts: nothing is sent or woken for it, and the wave clears when the rest are dead.
TEST_F(EnemyWaveTest, ACarDeadBeforeItIsSentStillLetsTheWaveClear) {
    enum class When { AfterTheStart, BeforeTheStart };
    struct Case {
        const char* name;
        When when;
        float burn;  // seconds between C's death and the wave's start: 6 and its wreck is gone
    };
    const Case cases[] = {
        {"shot in the convoy", When::AfterTheStart, 0.0f},
        {"dead before the start", When::BeforeTheStart, 0.0f},
        {"removed before the start", When::BeforeTheStart, 6.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EnemyWave& wave = Wave();
        RoadCar& a = CarOf("A");
        RoadCar& b = CarOf("B");
        RoadCar& d = CarOf("D");
        const Ref<RoadCar> c = CarOf("C");
        world.Frame();

        if (k.when == When::BeforeTheStart) {
            Kill(*c);
            world.RunFor(k.burn);
            EXPECT_EQ(c == nullptr, k.burn > 0.0f);
            Activate(wave);
            EXPECT_EQ(wave.CarsCount(), 3) << "A, B and D are waited for";
        } else {
            Activate(wave);
            world.RunFor(0.5f);
            Kill(*c);
            EXPECT_EQ(wave.CarsCount(), 3);
        }
        EXPECT_FALSE(d.gameObject().activeSelf()) << "a death in the convoy wakes no reserve";
        EXPECT_EQ(Busy(), "P1 P2") << "and frees or takes no position";

        world.RunFor(1.0f);
        Kill(a);
        EXPECT_EQ(HeldBy(d), "P1") << "D is next once A dies";
        world.RunFor(1.0f);
        Kill(b);
        EXPECT_EQ(Busy(), "P1");
        EXPECT_FALSE(wave.IsCleared());
        world.RunFor(1.0f);
        Kill(d);
        EXPECT_TRUE(wave.IsCleared());
        EXPECT_EQ(wave.CarsCount(), 0);
        world.RunFor(6.0f);  // the wrecks are gone before the next case places its wave
    }
}

// A wave is started once: a second call sends nobody and counts nothing again.
TEST_F(EnemyWaveTest, ActivatingAStartedWaveAgainChangesNothing) {
    EnemyWave& wave = Wave();
    world.Frame();
    Activate(wave);
    Activate(wave);
    EXPECT_EQ(wave.CarsCount(), 4);
    EXPECT_EQ(HeldBy(CarOf("C")), "");
    EXPECT_EQ(Busy(), "P1 P2");
}

}  // namespace
}  // namespace rb
