// The player's behaviour in a whole small level: it waits for the tap to play, calls the first wave
// at once, fires only at something it can hurt, shakes its hands while idle, lets a reload finish
// before firing again, and notices its death once, after the transitions of the state it is in.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/economy/DataValueSavable.h"
#include "game/economy/WeaponShopUI.h"
#include "game/hud/PlayerHandsUI.h"
#include "game/player/states/ChooseWeaponState.h"
#include "game/player/states/CompleteMissionState.h"
#include "game/player/states/DieState.h"
#include "game/player/states/GunBlazeState.h"
#include "game/player/states/IdleInCarState.h"
#include "game/player/states/ReloadState.h"
#include "game/player/states/SwitchWeaponState.h"
#include "game/player/states/TriggerEnemiesWave.h"
#include "game/road/EnemyWave.h"
#include "game/road/RoadCar.h"
#include "tests/support/LevelRig.h"

namespace rb {
namespace {

using test::RunWorld;

class PlayerStatesTest : public test::LevelTest {
public:
    // Taps to play and runs the frame in which the first wave is called and the next that settles.
    void StartRun() {
        level->StartGameProcess();
        run.world.RunFrames(2);
    }
    std::string StateName() const {
        if (In<ChooseWeaponState>()) return "ChooseWeapon";
        if (In<TriggerEnemiesWave>()) return "TriggerEnemiesWave";
        if (In<GunBlazeState>()) return "GunBlaze";
        if (In<ReloadState>()) return "Reload";
        if (In<SwitchWeaponState>()) return "SwitchWeapon";
        if (In<IdleInCarState>()) return "IdleInCar";
        if (In<DieState>()) return "Die";
        if (In<CompleteMissionState>()) return "CompleteMission";
        return "none";
    }
};

// Each case drives the level from its start and then reads the state frame by frame: the states
// it expects after each step, in order.
struct StatesCase {
    const char* name;
    std::function<void(PlayerStatesTest&, std::vector<std::string>&)> run;
    std::vector<std::string> expected;
};
void PrintTo(const StatesCase& c, std::ostream* os) { *os << c.name; }

std::vector<StatesCase> Cases() {
    return {
        {"before the tap the player keeps choosing its weapon",
         [](PlayerStatesTest& t, std::vector<std::string>& seen) {
             t.run.world.RunFrames(10);
             seen.push_back(t.StateName());
         },
         {"ChooseWeapon"}},
        {"the first tick after the tap calls the first wave, the next rides idle",
         [](PlayerStatesTest& t, std::vector<std::string>& seen) {
             t.level->StartGameProcess();
             t.run.world.Frame();
             seen.push_back(t.StateName());
             seen.push_back(t.waves->CurrentWave() && t.waves->CurrentWave()->IsActivated() ? "wave 1 on" : "no wave");
             t.run.world.Frame();
             seen.push_back(t.StateName());
         },
         {"TriggerEnemiesWave", "wave 1 on", "IdleInCar"}},
        {"a finger on nothing fires nothing, lifting it shakes the hands again",
         [](PlayerStatesTest& t, std::vector<std::string>& seen) {
             t.StartRun();
             const int clip = t.Rifle().bulletsBeforeReload();
             t.FingerDown(10);
             seen.push_back(t.StateName());
             seen.push_back(t.Rifle().bulletsBeforeReload() == clip && t.LightPulses() == 0 ? "no shot" : "shot");
             seen.push_back(t.hands->CurrentHands().IsShaking() ? "shaking" : "still");
             t.FingerUp();
             seen.push_back(t.StateName());
             seen.push_back(t.hands->CurrentHands().IsShaking() ? "shaking" : "still");
         },
         {"GunBlaze", "no shot", "still", "IdleInCar", "shaking"}},
        {"a reload during firing ends idle although the finger stays down",
         [](PlayerStatesTest& t, std::vector<std::string>& seen) {
             t.StartRun();
             t.FingerDown(2);
             t.Rifle().TryShoot(Vector3(0, 0, 40), false);
             t.Rifle().ManualReload();
             t.FingerDown();
             seen.push_back(t.StateName());
             // The frame the weapon is loaded again leaves the reload for idle, finger or not.
             for (int i = 0; i < 600 && t.Rifle().IsReloading(); ++i) t.FingerDown();
             seen.push_back(t.StateName());
             t.FingerDown();
             seen.push_back(t.StateName());
         },
         {"Reload", "IdleInCar", "GunBlaze"}},
        {"0 hit points while firing at a live wave: straight to dying, one death",
         [](PlayerStatesTest& t, std::vector<std::string>& seen) {
             t.StartRun();
             t.FingerDown(2);
             t.player->TakeDamage(t.player->MaxHitPoints(), BulletType::EnemyBullet);
             t.FingerDown();
             seen.push_back(t.StateName());
             t.FingerDown(5);
             seen.push_back(t.StateName());
             seen.push_back(std::to_string(t.events.playerDeaths) + " death");
             seen.push_back(t.events.deathKind == BulletType::EnemyBullet ? "by EnemyBullet" : "by another kind");
             t.run.world.RunFor(PlayerHandsManager::kLowerSeconds + 0.1f);
             seen.push_back(t.hands->CurrentHands().gameObject().activeSelf() ? "hands up" : "hands down");
             seen.push_back(std::to_string(t.events.playerDeaths) + " death");
         },
         {"Die", "Die", "1 death", "by EnemyBullet", "hands down", "1 death"}},
        // The state's own transitions come first: the lifted finger takes the player to idle, and
        // only the tick after that finds nothing of idle's own and notices the death.
        {"a death in the frame the finger lifts passes through idle first",
         [](PlayerStatesTest& t, std::vector<std::string>& seen) {
             t.StartRun();
             t.FingerDown(2);
             t.player->TakeDamage(t.player->MaxHitPoints(), BulletType::EnemyBullet);
             t.FingerUp();
             seen.push_back(t.StateName());
             seen.push_back(std::to_string(t.events.playerDeaths) + " death");
             t.run.world.Frame();
             seen.push_back(t.StateName());
             seen.push_back(std::to_string(t.events.playerDeaths) + " death");
         },
         {"IdleInCar", "0 death", "Die", "1 death"}},
    };
}

class PlayerStatesTableTest : public PlayerStatesTest, public ::testing::WithParamInterface<StatesCase> {};

TEST_P(PlayerStatesTableTest, TheStatesFollowTheTableFrameByFrame) {
    const StatesCase& c = GetParam();
    SCOPED_TRACE(c.name);
    Build();
    std::vector<std::string> seen;
    c.run(*this, seen);
    EXPECT_EQ(seen, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Player, PlayerStatesTableTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<StatesCase>& info) { return "Case" + std::to_string(info.index); });

// With a soldier under the crosshair the weapon's clock paces the shots, and every frame with a
// shot plays a light pulse (the soldier's own hit pulses come when the bullets land).
TEST_F(PlayerStatesTest, FiringAtASoldierShootsAtTheWeaponsPaceWithAPulsePerShot) {
    Build();
    GameObject& soldier = run.Place("run_fighting_soldier");
    soldier.transform().SetPositionAndRotation(Vector3(0.0f, 0.3f, 8.0f), math::LookRotation({1, 0, 0}));
    Physics::SyncTransforms();
    StartRun();
    constexpr int kFrames = 30;
    int shots = 0;
    int shotFramesWithoutPulse = 0;
    for (int i = 0; i < kFrames; ++i) {
        const int before = Rifle().bulletsBeforeReload();
        const int pulsesBefore = LightPulses();
        FingerDown();
        if (Rifle().bulletsBeforeReload() < before) {
            ++shots;
            shotFramesWithoutPulse += LightPulses() > pulsesBefore ? 0 : 1;
        }
    }
    ASSERT_TRUE(In<GunBlazeState>());
    ASSERT_TRUE(aim->DamageableObjectInCrosshair());
    EXPECT_GT(shots, 1);
    EXPECT_LT(shots, kFrames) << "paced by the weapon, not by the frames";
    EXPECT_EQ(shotFramesWithoutPulse, 0);
    EXPECT_TRUE(aim->RotateBodyTowardsAim);
}

// Each cleared wave takes the player back to call the next; clearing the last wins the level, and
// the level reports completion two seconds later.
TEST_F(PlayerStatesTest, ClearingEveryWaveCallsTheNextAndThenWins) {
    Build();
    RoadCar* cars[2][2] = {};
    for (int w = 0; w < 2; ++w)
        for (int c = 0; c < 2; ++c)
            cars[w][c] = &RunWorld::Get<RoadCar>(*root, std::string("Waves/Wave ") + std::to_string(w + 1) +
                                                           "/Convoy/" + (c == 0 ? "A" : "B"));
    EnemyWave& second = RunWorld::Get<EnemyWave>(*root, "Waves/Wave 2");
    StartRun();
    run.world.RunFor(1.0f);
    for (RoadCar* car : cars[0]) car->TakeDamage(RoadCar::kDeadlyDamage, BulletType::Rifle);
    run.world.Frame();
    EXPECT_TRUE(In<TriggerEnemiesWave>());
    EXPECT_TRUE(second.IsActivated());
    EXPECT_EQ(second.IsActivated() ? cars[1][0]->player() : nullptr, player) << "the cars carry the player";
    run.world.Frame();
    EXPECT_TRUE(In<IdleInCarState>());
    EXPECT_EQ(events.playerWins, 0);

    run.world.RunFor(1.0f);
    for (RoadCar* car : cars[1]) car->TakeDamage(RoadCar::kDeadlyDamage, BulletType::Rifle);
    run.world.RunFrames(2);
    EXPECT_TRUE(In<CompleteMissionState>());
    EXPECT_EQ(events.playerWins, 1);
    run.world.RunFor(Level::kWinDelaySeconds + 0.1f);
    EXPECT_EQ(events.completed, 1);
    EXPECT_EQ(events.losing, 0);
}

// Choosing another weapon in the shop phase is no switch for the behaviour; once the run is on, the
// player waits in the switch and rides idle when the new hands are up.
TEST_F(PlayerStatesTest, AWeaponSwitchIsWaitedOutOnlyAfterTheStart) {
    const std::string machineGun = "run_MachineGun";
    run.store.SetInt(std::string(BoolDataValueSavable::kPrefix) + std::string(BulletData::kIsUnlockedKey) + machineGun, 1);
    Build();
    PlayerHandsUI& bar = RunWorld::Get<PlayerHandsUI>(*root, "Rig/Canvas/WeaponBar");
    bar.OnWeaponSelected.Raise(BulletType::MachineGun);
    ASSERT_TRUE(hands->IsChangeWeapon());
    run.world.Frame();
    EXPECT_TRUE(In<ChooseWeaponState>());
    for (int i = 0; i < 300 && hands->IsChangeWeapon(); ++i) run.world.Frame();

    level->StartGameProcess();
    run.world.RunFrames(2);
    ASSERT_TRUE(In<IdleInCarState>());
    bar.OnWeaponSelected.Raise(BulletType::Rifle);
    run.world.Frame();
    EXPECT_TRUE(In<SwitchWeaponState>());
    for (int i = 0; i < 300 && hands->IsChangeWeapon(); ++i) run.world.Frame();
    run.world.Frame();
    EXPECT_TRUE(In<IdleInCarState>());
}

}  // namespace
}  // namespace rb
