// A soldier's behaviour, frame by frame: idle until its car sends it, a pause, firing at the
// player (hit chance, pace, facing), the flinch, dying over the flinch, the cheer and the removal;
// a driver that only drives; soldiers that never hurt each other.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/combat/LayersIds.h"
#include "game/combat/Weapon.h"
#include "game/enemies/EnemyDriver.h"
#include "game/enemies/EnemyPart.h"
#include "game/enemies/states/CelebratePlayerDieState.h"
#include "game/enemies/states/EnemyDieState.h"
#include "game/enemies/states/EnemyDriveState.h"
#include "game/enemies/states/EnemyTakeHitState.h"
#include "game/enemies/states/FireAtPlayerState.h"
#include "game/enemies/states/IdleEnemyState.h"
#include "game/enemies/states/RotateTowardsPlayerState.h"
#include "game/road/RoadCar.h"
#include "tests/game/enemies/SoldierFixture.h"

namespace rb {
namespace {

using SoldierBehaviourTest = test::SoldierTest;

// Slack for times measured in whole frames: a state change can only be noticed once the frame it
// falls in has run.
constexpr float kFrame = 1.0f / 60.0f;

TEST_F(SoldierBehaviourTest, IdlesUntilSentThenPausesWithoutTurningThenFires) {
    Enemy& soldier = Soldier();
    const Vector3 facing = Forward(soldier);
    run.world.RunFrames(30);
    EXPECT_NE(StateOf<IdleEnemyState>(soldier), nullptr) << "a soldier idles in its car";
    // Sending takes two calls. They are made apart here to show that the player alone must not
    // start the pause; only Activate with a rifle does.
    soldier.SetStateMachine(*player);
    run.world.RunFrames(30);
    EXPECT_NE(StateOf<IdleEnemyState>(soldier), nullptr) << "given the player, still idle until armed";

    soldier.Activate(rifle, *pool);
    // Taken before any frame runs, so the measured pause includes the frame in which the soldier
    // leaves the idle state.
    const double sent = run.world.Now();
    run.world.RunFrames(1);
    // The 1.2 s limit only keeps the loop from running on; the assertion after it then fails if
    // the soldier is still pausing.
    while (StateOf<RotateTowardsPlayerState>(soldier) && run.world.Now() - sent < 1.2) {
        EXPECT_NEAR(glm::length(Forward(soldier) - facing), 0.0f, 1e-5f) << "the pause does not turn the soldier";
        run.world.RunFrames(1);
    }
    ASSERT_NE(StateOf<FireAtPlayerState>(soldier), nullptr);
    const double paused = run.world.Now() - sent;
    // No slack is given at this end: firing early is an error, while up to two frames may be lost
    // at the other end.
    EXPECT_GE(paused, Enemy::kMinFirstShotDelay);
    EXPECT_LE(paused, Enemy::kMaxFirstShotDelay + 2 * kFrame);
    // The loop saw the old facing one frame ago, so the whole turn happens within the frame that
    // ends the pause.
    EXPECT_NEAR(glm::length(Forward(soldier) - Vector3(0, 0, 1)), 0.0f, 1e-4f) << "firing faces the player";
    EXPECT_EQ(ShotsTaken(), 0) << "the shot leaves 0.1 s after the decision";
    // Long enough for the 0.1 s delay and the bullet's flight, and too short for a second shot to
    // arrive.
    run.world.RunFor(0.3f);
    EXPECT_EQ(ShotsTaken(), 1);
    EXPECT_TRUE(Plays(soldier, "Shoot"));
}

TEST_F(SoldierBehaviourTest, EveryBuildDrawsANewPause) {
    std::set<int> pauses;  // in frames
    for (int i = 0; i < 4; ++i) {
        Enemy& soldier = Soldier({3.0f * static_cast<float>(i), 0, 0});
        Send(soldier);
        int frames = 0;
        // A soldier that never fires stops counting at 120 frames. Four of those would leave a
        // single entry in the set, so the test would still fail.
        while (!StateOf<FireAtPlayerState>(soldier) && frames < 120) {
            run.world.RunFrames(1);
            ++frames;
        }
        pauses.insert(frames);
        // Kills this soldier so that it is no longer firing while the next one's pause is counted.
        soldier.TakeDamage(1000, BulletType::Rifle);
    }
    // The set drops duplicates, so more than one entry means that at least two of the four pauses
    // differ.
    EXPECT_GT(pauses.size(), 1u) << "the pause is drawn at every build, not once";
}

TEST_F(SoldierBehaviourTest, HitChanceDecidesBetweenTheHitTargetAndTheMissTargets) {
    struct Case {
        float hitChance;
        bool hits;
    };
    float lane = 20.0f;
    // Chances of 1 and 0 take the luck out of hitting, so both outcomes can be checked exactly.
    for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.hitChance);
        // The cases run in lanes x = 40 and x = 60, each with its own player, so neither shots nor
        // damage of one case count in the other.
        lane += 20.0f;
        Player& target = PlacePlayer({lane, 0, kPlayerDistance});
        Enemy& soldier = Soldier({lane, 0, 0}, c.hitChance);
        Send(soldier, target);
        ASSERT_TRUE(RunUntilIn<FireAtPlayerState>(soldier, 1.2f));
        auto& fire = *StateOf<FireAtPlayerState>(soldier);
        std::set<float> aimedAtX;  // beside the player's x: 0 the chest, -4 and 4 the miss targets
        for (int frame = 0; frame < 60 * 6; ++frame) {
            // Only a change of target across a frame is recorded, which leaves out whatever the
            // target held before the first shot. A shot at the same point as the last adds
            // nothing, and the set needs nothing from it.
            const Vector3 before = fire.playerTarget();
            run.world.RunFrames(1);
            // Exact comparison of floats works later because the lanes and the offsets are small
            // whole numbers: in lane 40 the miss targets lie at x = 36 and 44, giving exactly -4
            // and 4.
            if (fire.playerTarget() != before) aimedAtX.insert(fire.playerTarget().x - lane);
        }
        // Rounds spent are read as a full clip less what is left, which holds as long as the clip
        // is not refilled within these six seconds.
        const int fired = rifle->BulletsInOneClip - soldier.weapon()->bulletsBeforeReload();
        EXPECT_GE(fired, 8);
        if (c.hits) {
            EXPECT_EQ(aimedAtX, (std::set<float>{0.0f})) << "every shot at the chest";
            EXPECT_EQ(ShotsTaken(target), fired);
        } else {
            EXPECT_EQ(aimedAtX, (std::set<float>{-4.0f, 4.0f})) << "a miss target drawn at every shot";
            // Shots were fired, as the count above shows, so untouched hit points mean that they
            // passed the player by.
            EXPECT_EQ(target.CurrentHitPoints(), target.MaxHitPoints());
        }
    }
}

TEST_F(SoldierBehaviourTest, FiresOncePerDelayBetweenBulletsAndTheShotDelay) {
    Enemy& soldier = Soldier();
    Send(soldier);
    ASSERT_TRUE(RunUntilIn<FireAtPlayerState>(soldier, 1.2f));
    constexpr float kSeconds = 6.0f;
    run.world.RunFor(kSeconds);
    // One shot per delay + 0.1 s, give or take the frame in which the weapon becomes ready.
    const float period = rifle->DelayBetweenBullets + FireAtPlayerState::kShotDelay;
    // The lower bound allows two lost frames per shot, the upper none. With a delay of 0.4 s, for
    // example, the period is 0.5 s: 6 / 0.533 gives at least 11 shots and 6 / 0.5 at most 12.
    EXPECT_GE(ShotsTaken(), static_cast<int>(kSeconds / (period + 2 * kFrame)));
    EXPECT_LE(ShotsTaken(), static_cast<int>(std::ceil(kSeconds / period)));
}

TEST_F(SoldierBehaviourTest, FacesThePlayerAboutTheVerticalOnly) {
    GameObject& high = run.Place("run_player_target");
    high.transform().SetPosition({-6, 9, 6});
    // The player was moved by hand after it was placed, so its new position has to reach the
    // physics scene before the soldier starts to shoot.
    Physics::SyncTransforms();
    Enemy& soldier = Soldier({0, 0, 0});
    soldier.SetStateMachine(*high.GetComponent<Player>());
    soldier.Activate(rifle, *pool);
    ASSERT_TRUE(RunUntilIn<FireAtPlayerState>(soldier, 1.2f));
    // One more frame, so that the facing is checked after the firing state has run and not only as
    // it was entered.
    run.world.RunFrames(1);
    const Vector3 forward = soldier.transform().forward();
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f) << "no tilt towards a player above";
    // The player is 6 to the left, 9 up and 6 ahead. Without the height the direction is (-6, 0,
    // 6), which normalizes to (-0.707, 0, 0.707); with the height left in, x and z would be
    // shorter and y would not be zero.
    EXPECT_NEAR(forward.x, -std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-4f);
    EXPECT_NEAR(glm::length(soldier.transform().up() - math::kUp), 0.0f, 1e-4f);
}

// A soldier hit before its car gave it the player or the rifle flinches, then waits in the firing
// state: no shot, no shoot animation, no turn.
TEST_F(SoldierBehaviourTest, WithoutAPlayerOrARifleTheFiringStateWaits) {
    struct Case {
        const char* what;
        bool player;
        bool rifle;
    };
    float lane = 0.0f;
    for (const Case c : {Case{"neither", false, false}, Case{"no rifle", true, false}, Case{"no player", false, true}}) {
        SCOPED_TRACE(c.what);
        Enemy& soldier = Soldier({lane += 3.0f, 0, 0});
        // Each case leaves out one or both of the calls that send a soldier, so the firing state
        // is reached with that piece still unset.
        if (c.player) soldier.SetStateMachine(*player);
        if (c.rifle) soldier.Activate(rifle, *pool);
        // The hit is what gets an unsent soldier out of idling: the flinch leads on to the firing
        // state whether or not a player and a rifle are there.
        soldier.TakeDamage(10, BulletType::Rifle);
        const Vector3 facing = Forward(soldier);
        ASSERT_TRUE(RunUntilIn<FireAtPlayerState>(soldier, 1.0f)) << "the flinch still ends in firing";
        run.world.RunFor(2.0f);
        EXPECT_NE(StateOf<FireAtPlayerState>(soldier), nullptr);
        EXPECT_EQ(ShotsTaken(), 0);
        EXPECT_FALSE(Plays(soldier, "Shoot"));
        EXPECT_NEAR(glm::length(Forward(soldier) - facing), 0.0f, 1e-5f) << "no turn";
        // Switched off so that it takes no part in the next case, which shares the same player and
        // its shot count.
        soldier.gameObject().SetActive(false);
    }
}

TEST_F(SoldierBehaviourTest, AHitFlinchesForAPauseThatFurtherHitsDoNotRestart) {
    Enemy& soldier = Soldier();
    Send(soldier);
    ASSERT_TRUE(RunUntilIn<FireAtPlayerState>(soldier, 1.2f));
    soldier.TakeDamage(10, BulletType::Rifle);
    const double hit = run.world.Now();
    run.world.RunFrames(1);
    ASSERT_NE(StateOf<EnemyTakeHitState>(soldier), nullptr);
    EXPECT_FALSE(soldier.IsTakingHit) << "the flinch takes the mark";
    EXPECT_TRUE(Plays(soldier, "TakeHit"));
    // The second hit must land while the first flinch still runs, or it would simply start a new
    // one.
    run.world.RunFor(0.4f);
    soldier.TakeDamage(10, BulletType::Rifle);
    ASSERT_TRUE(RunUntilIn<FireAtPlayerState>(soldier, 1.0f));
    // A restarted pause would end 0.4 s late, far outside the allowance of three frames, or 0.05
    // s.
    EXPECT_NEAR(run.world.Now() - hit, Enemy::kTakeHitPause, 3 * kFrame) << "the second hit did not restart the pause";
    // The second hit set IsTakingHit again after the flinch had cleared it. The mark stays up
    // until the firing state sees it, so the hit is answered late but not lost.
    run.world.RunFrames(1);
    EXPECT_NE(StateOf<EnemyTakeHitState>(soldier), nullptr) << "one frame of firing, then the second flinch";
}

TEST_F(SoldierBehaviourTest, TheKillingHitGoesToDyingNotToTheFlinch) {
    for (const bool firing : {false, true}) {
        SCOPED_TRACE(firing ? "while firing" : "idle in the car");
        Enemy& soldier = Soldier({firing ? 3.0f : 0.0f, 0, 0});
        if (firing) {
            Send(soldier);
            ASSERT_TRUE(RunUntilIn<FireAtPlayerState>(soldier, 1.2f));
        }
        soldier.TakeDamage(60, BulletType::Rifle);
        // Both hits land before a frame runs, so the soldier is dead and marked as hit at the same
        // moment, and the state machine has to put death first.
        soldier.TakeDamage(60, BulletType::Rifle);
        for (int frame = 0; frame < 60; ++frame) {
            run.world.RunFrames(1);
            // Checked on each of the 60 frames, since the mark is still up and could pull the
            // soldier out of dying later on.
            ASSERT_NE(StateOf<EnemyDieState>(soldier), nullptr) << "frame " << frame;
        }
        // Entering the flinch clears this mark, so finding it still set proves that the state was
        // skipped.
        EXPECT_TRUE(soldier.IsTakingHit) << "the flinch was never entered";
    }
}

TEST_F(SoldierBehaviourTest, ADeadSoldierIsRemovedSixSecondsAfterItDied) {
    Enemy& soldier = Soldier();
    Send(soldier);
    ASSERT_TRUE(RunUntilIn<FireAtPlayerState>(soldier, 1.2f));
    // Becomes false once the object is destroyed, which is how the removal is noticed. The plain
    // reference to the soldier must not be used after that.
    const Ref<GameObject> body(soldier.gameObject());
    soldier.TakeDamage(1000, BulletType::Headshot);
    run.world.RunFrames(1);
    ASSERT_NE(StateOf<EnemyDieState>(soldier), nullptr);
    const double died = run.world.Now();
    while (body && run.world.Now() - died < 7.0) run.world.RunFrames(1);
    EXPECT_FALSE(body) << "still there 7 s after death";
    // Measured from the first frame in the dying state, with three frames of slack for the steps
    // between.
    EXPECT_NEAR(run.world.Now() - died, Enemy::kDestroyDelay, 3 * kFrame);
}

TEST_F(SoldierBehaviourTest, ADriverOnlyDrivesAndStaysInItsCarWhenDead) {
    GameObject& object = run.Place("run_driver");
    // The object is asked for its Enemy, as other code would do, and the cast then checks that it
    // really holds the driver type.
    auto* driver = dynamic_cast<EnemyDriver*>(object.GetComponent<Enemy>());
    ASSERT_NE(driver, nullptr);
    ASSERT_NE(StateOf<EnemyDriveState>(*driver), nullptr);
    driver->SetStateMachine(*player);
    driver->Activate(rifle, *pool);
    // Together these three calls would take an ordinary soldier through the pause, the firing and
    // the flinch.
    driver->TakeDamage(10, BulletType::Rifle);
    run.world.RunFor(2.0f);
    EXPECT_NE(StateOf<EnemyDriveState>(*driver), nullptr) << "no pause, no firing, no flinch";
    EXPECT_TRUE(Plays(*driver, "Drive"));
    const Ref<GameObject> body(object);
    std::vector<BulletType> deaths;
    driver->OnDeath.Add(this, [&](IDamageable&, BulletType type) { deaths.push_back(type); });
    // Going by EnemyTest, a head passes on three times the damage as a headshot, so 40 becomes 120
    // and kills at once.
    object.transform().Find("Head")->gameObject().GetComponent<EnemyPart>()->TakeDamage(40, BulletType::Rifle);
    // Longer than the six seconds after which a dead soldier is removed, so a driver that shared
    // that rule would be gone by now.
    run.world.RunFor(8.0f);
    EXPECT_EQ(deaths, std::vector<BulletType>{BulletType::Headshot});
    EXPECT_TRUE(body) << "a dead driver stays in its car";
    EXPECT_NE(StateOf<EnemyDriveState>(*driver), nullptr);
}

TEST_F(SoldierBehaviourTest, CheersOnceThePlayerIsDeadEvenIfItDiesMeanwhile) {
    for (const bool diesBeforeTheCheer : {false, true}) {
        SCOPED_TRACE(diesBeforeTheCheer ? "killed while waiting to cheer" : "alive");
        const float lane = diesBeforeTheCheer ? 20.0f : 0.0f;
        // The first case kills the fixture's player, so the second needs a living one of its own,
        // in another lane.
        Player& target = diesBeforeTheCheer ? PlacePlayer({lane, 0, kPlayerDistance}) : *player;
        Enemy& soldier = Soldier({lane, 0, 0});
        Send(soldier, target);
        ASSERT_TRUE(RunUntilIn<FireAtPlayerState>(soldier, 1.2f));
        target.TakeDamage(1000, BulletType::EnemyBullet);
        run.world.RunFrames(1);
        ASSERT_NE(StateOf<CelebratePlayerDieState>(soldier), nullptr);
        if (diesBeforeTheCheer) {
            // Killed after the cheer was set off but before it plays. The soldier changes to the
            // dying state, and the cheer must still come.
            soldier.TakeDamage(1000, BulletType::Rifle);
            run.world.RunFrames(1);
            ASSERT_NE(StateOf<EnemyDieState>(soldier), nullptr);
        }
        // The wait before the cheer varies up to kMaxWait, so only after that time must one of the
        // two animations be playing.
        run.world.RunFor(CelebratePlayerDieState::kMaxWait + 0.2f);
        EXPECT_TRUE(Plays(soldier, "Win") || Plays(soldier, "Win2")) << "the cheer outlives the state";
        if (!diesBeforeTheCheer) {
            EXPECT_NE(StateOf<CelebratePlayerDieState>(soldier), nullptr);
        }
    }
}

// Soldiers stand in each other's line of fire in a car, and cars drive between them and the
// player: their rifle sees only the player's layer.
TEST_F(SoldierBehaviourTest, ASoldiersShotNeverHurtsASoldierOrACar) {
    // Everything lies on one line along z: the shooter at 0, the other soldier at 4, the car at 8
    // and the player beyond. Only the shooter is sent, so all shots counted are its own.
    Enemy& front = Soldier({0, 0, 4});
    Enemy& behind = Soldier({0, 0, 0});
    GameObject& carObject = run.Place("run_road_car");
    carObject.transform().SetPosition({0, 0, 8});
    Physics::SyncTransforms();
    RoadCar& car = *carObject.GetComponent<RoadCar>();
    Send(behind);
    ASSERT_TRUE(RunUntilIn<FireAtPlayerState>(behind, 1.2f));
    run.world.RunFor(3.0f);
    EXPECT_GE(ShotsTaken(), 3) << "the shots went through the soldier and the car in front to the player";
    EXPECT_EQ(front.CurrentHitPoints(), front.MaxHitPoints());
    EXPECT_EQ(car.CurrentHitPoints(), car.MaxHitPoints());
    // The mask holds the player's bit and no other. A further layer added to it would let these
    // shots stop at whatever stands in between.
    EXPECT_EQ(rifle->TargetLayer.value, 1u << LayersIds::Player);
}

}  // namespace
}  // namespace rb
