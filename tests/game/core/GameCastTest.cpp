// The enemy cast as the game's own content (content/templates): the vehicles, soldiers and props a
// level designer places. Each is placed alone from the game's content folder and checked for what a
// wrong flag or a forgotten list entry would break without a word: a soldier aboard who is never
// armed or never dies with his car, a boss paid as an ordinary car (or a car whose kills pay
// nothing), a pilot whose death does not bring the helicopter down, armour that bullets pass by,
// a prop the player's rifle cannot reach or a barrel whose blast reaches nobody.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/ContentNames.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/combat/BulletData.h"
#include "game/combat/DestructableObject.h"
#include "game/combat/ExplodeObject.h"
#include "game/core/VibrationHandler.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyDriver.h"
#include "game/enemies/HelicopterAdditionalAnimations.h"
#include "game/road/LostControlTracker.h"
#include "game/road/RoadCar.h"
#include "tests/support/RunWorld.h"

namespace rb::test {
namespace {

class GameCast {
public:
    GameCast() {
        VibrationHandler::Instance();
        run.library.SetFolder(DefaultContentFolder());
    }
    GameObject& Place(const std::string& name, const Vector3& position = Vector3(0.0f)) {
        GameObject& placed = run.Place(name);
        placed.transform().SetPosition(position);
        return placed;
    }
    std::shared_ptr<BulletData> Rifle() { return run.library.LoadAsset<BulletData>("Rifle"); }

    RunWorld run;
};

template <class T>
std::vector<T*> AllBelow(GameObject& root) {
    std::vector<T*> found;
    root.GetComponentsInChildren(found, true);
    return found;
}

// --- vehicles ---------------------------------------------------------------------------------

struct VehicleCase {
    const char* name;
    bool boss;
    BulletType deathKind;  // what a rifle kill reports: the hit's own kind unless a boss
};

class GameVehicleTest : public ::testing::TestWithParam<VehicleCase> {};

TEST_P(GameVehicleTest, EverySoldierAboardIsAnArmedPassengerAndOnlyBossesCarryBossMen) {
    const VehicleCase c = GetParam();
    GameCast cast;
    GameObject& root = cast.Place(c.name);
    cast.run.world.RunFrames(2);
    RoadCar* car = root.GetComponent<RoadCar>();
    ASSERT_NE(car, nullptr);

    // The soldiers are armed from the car's bullet settings, out of the level's one enemy pool.
    ASSERT_NE(car->bulletData(), nullptr) << c.name << " arms nobody";
    EXPECT_EQ(car->bulletData()->Type, BulletType::EnemyBullet) << c.name << ": the level pools only enemy bullets";

    int soldiers = 0;
    for (Enemy* enemy : AllBelow<Enemy>(root)) {
        const std::string who = enemy->gameObject().name() + " of " + c.name;
        // A boss's own men pay nothing (the boss does); anyone else aboard a boss, or a boss's man
        // in an ordinary car, would be paid wrongly.
        EXPECT_EQ(enemy->IsBossPart, c.boss && !dynamic_cast<EnemyDriver*>(enemy)) << who;
        if (dynamic_cast<EnemyDriver*>(enemy)) continue;
        ++soldiers;
        const auto& aboard = car->passengers();
        const bool listed = std::any_of(aboard.begin(), aboard.end(), [enemy](const Ref<Enemy>& p) { return p.Get() == enemy; });
        // Only passengers are given the player, armed at the attack and killed with the car.
        EXPECT_TRUE(listed) << who << " rides along but is not one of the car's passengers";
        EXPECT_NE(enemy->weapon(), nullptr) << who << " has no weapon to be armed with";
    }
    EXPECT_GE(soldiers, 2) << c.name;
}

TEST_P(GameVehicleTest, DiesWithItsKindAndTakesEveryoneAboardWithIt) {
    const VehicleCase c = GetParam();
    GameCast cast;
    GameObject& root = cast.Place(c.name);
    cast.run.world.RunFrames(2);
    RoadCar& car = *root.GetComponent<RoadCar>();
    auto* helicopter = root.GetComponent<HelicopterAdditionalAnimations>();
    if (helicopter) {
        EXPECT_TRUE(helicopter->IsRotorSpinning());
        EXPECT_TRUE(helicopter->IsBobbing());
    }
    std::vector<BulletType> deaths;
    car.OnDeath.Add(&root, [&deaths](IDamageable&, BulletType kind) { deaths.push_back(kind); });

    car.TakeDamage(car.MaxHitPoints(), BulletType::Rifle);
    cast.run.world.RunFrames(2);

    EXPECT_EQ(deaths, std::vector<BulletType>{c.deathKind}) << c.name;
    for (const Ref<Enemy>& passenger : car.passengers()) {
        ASSERT_TRUE(passenger);
        EXPECT_FALSE(passenger->IsAlive()) << passenger->gameObject().name() << " of " << c.name << " outlived the wreck";
    }
    if (helicopter) {
        EXPECT_FALSE(helicopter->IsRotorSpinning()) << c.name;
        EXPECT_FALSE(helicopter->IsBobbing()) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(GameCast, GameVehicleTest,
                         ::testing::Values(VehicleCase{"game_car_sedan", false, BulletType::Rifle},
                                           VehicleCase{"game_car_jeep", false, BulletType::Rifle},
                                           VehicleCase{"game_car_truck", false, BulletType::Rifle},
                                           VehicleCase{"game_car_boss", true, BulletType::BossCar},
                                           VehicleCase{"game_helicopter", false, BulletType::Rifle},
                                           VehicleCase{"game_helicopter_boss", true, BulletType::Boss}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bosses have no driver to snipe; every other vehicle has one, and he must be the one whose
// death the car heeds: shot, the car (or the helicopter) goes out of control and crashes.
class GameDrivenVehicleTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GameDrivenVehicleTest, AKilledDriverSendsItOutOfControl) {
    const char* name = GetParam();
    GameCast cast;
    GameObject& root = cast.Place(name);
    cast.run.world.RunFrames(2);
    const std::vector<EnemyDriver*> drivers = AllBelow<EnemyDriver>(root);
    ASSERT_EQ(drivers.size(), 1u) << name;
    drivers[0]->TakeDamage(drivers[0]->MaxHitPoints() * 3, BulletType::Headshot);
    cast.run.world.RunFor(LostControlTracker::kDriverLossDelay + 0.1f);
    EXPECT_TRUE(root.GetComponent<RoadCar>()->lostControlTracker()->IsLostControl()) << name;
}

INSTANTIATE_TEST_SUITE_P(GameCast, GameDrivenVehicleTest,
                         ::testing::Values("game_car_sedan", "game_car_jeep", "game_car_truck", "game_helicopter"),
                         [](const auto& info) { return std::string(info.param); });

// --- soldiers ---------------------------------------------------------------------------------

struct SoldierCase {
    const char* name;
    bool helmet;
    bool vest;
};

class GameSoldierTest : public ::testing::TestWithParam<SoldierCase> {};

// The variants are fixed, not rolled: a level designer who places a helmet soldier gets one every
// time, and his helmet is what the player's bullet meets first.
TEST_P(GameSoldierTest, WearsItsArmourWhereTheRiflesBulletsMeetIt) {
    const SoldierCase c = GetParam();
    for (int attempt = 0; attempt < 5; ++attempt) {  // armour rolled at random would show in a few
        GameCast cast;
        GameObject& soldier = cast.Place(c.name);
        cast.run.world.RunFrames(2);
        const LayerMask rifle = cast.Rifle()->TargetLayer;
        const auto firstHit = [&](const std::string& part) {
            const Vector3 at = RunWorld::Child(soldier, part).transform().position();
            RaycastHit hit;
            // From behind: in front of the chest the soldier holds his gun, which takes its own hits.
            const bool any = Physics::Raycast(at - Vector3(0, 0, 6), Vector3(0, 0, 1), hit, 12.0f, rifle);
            return any ? &hit.collider->gameObject() : nullptr;
        };
        GameObject& head = RunWorld::Child(soldier, "Head");
        GameObject& helmet = RunWorld::Child(soldier, "Head/Helmet");
        GameObject& body = RunWorld::Child(soldier, "Body");
        GameObject& vest = RunWorld::Child(soldier, "Body/Vest");
        EXPECT_EQ(helmet.activeInHierarchy(), c.helmet) << c.name;
        EXPECT_EQ(vest.activeInHierarchy(), c.vest) << c.name;
        EXPECT_EQ(firstHit("Head"), c.helmet ? &helmet : &head) << c.name << ": a shot at the head";
        EXPECT_EQ(firstHit("Body"), c.vest ? &vest : &body) << c.name << ": a shot at the body";
        if (::testing::Test::HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(GameCast, GameSoldierTest,
                         ::testing::Values(SoldierCase{"game_soldier", false, false},
                                           SoldierCase{"game_soldier_helmet", true, false},
                                           SoldierCase{"game_soldier_vest", false, true},
                                           SoldierCase{"game_soldier_armored", true, true},
                                           SoldierCase{"game_soldier_boss", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- props ------------------------------------------------------------------------------------

struct PropCase {
    const char* name;
    bool explodes;
};

class GamePropTest : public ::testing::TestWithParam<PropCase> {};

// The player's rifle reaches the prop and breaks it in a few shots; only an exploding prop hurts a
// soldier standing beside it.
TEST_P(GamePropTest, BreaksUnderRifleFireAndOnlyABarrelHurtsTheSoldierBesideIt) {
    const PropCase c = GetParam();
    GameCast cast;
    GameObject& prop = cast.Place(c.name);
    Enemy& soldier = *cast.Place("game_soldier", Vector3(1.5f, 0.0f, 0.0f)).GetComponent<Enemy>();
    cast.run.world.RunFrames(2);
    const std::shared_ptr<BulletData> rifle = cast.Rifle();

    int shots = 0;
    for (; shots < 10 && RunWorld::Child(prop, "Whole").activeInHierarchy(); ++shots) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vector3(0, 0.6f, -8), Vector3(0, 0, 1), hit, 16.0f, rifle->TargetLayer))
            << c.name << " is not where the rifle's bullets go";
        IDamageable* target = hit.collider->GetComponent<IDamageable>();
        ASSERT_EQ(target, prop.GetComponent<DestructableObject>()) << c.name << ": the shot hit " << hit.collider->gameObject().name();
        target->TakeDamage(rifle->Damage, rifle->Type);
        cast.run.world.Frame();
    }
    EXPECT_LE(shots, 5) << c.name << " takes too many shots for a prop";
    EXPECT_FALSE(RunWorld::Child(prop, "Whole").activeInHierarchy()) << c.name;
    EXPECT_TRUE(RunWorld::Child(prop, "Pieces").activeInHierarchy()) << c.name;
    EXPECT_EQ(soldier.IsAlive(), !c.explodes) << c.name;
}

INSTANTIATE_TEST_SUITE_P(GameCast, GamePropTest,
                         ::testing::Values(PropCase{"game_prop_barrel", true}, PropCase{"game_prop_crate", false},
                                           PropCase{"game_prop_roadblock", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GamePropTest, OneShotSetsOffTheWholeStackOfBarrels) {
    GameCast cast;
    GameObject& stack = cast.Place("game_prop_barrels");
    cast.run.world.RunFrames(2);
    RunWorld::Get<ExplodeObject>(stack, "Barrel A").TakeDamage(1, BulletType::Rifle);
    for (const char* barrel : {"Barrel A", "Barrel B", "Barrel C"})
        EXPECT_TRUE(RunWorld::Get<ExplodeObject>(stack, barrel).exploded()) << barrel;
}

}  // namespace
}  // namespace rb::test
