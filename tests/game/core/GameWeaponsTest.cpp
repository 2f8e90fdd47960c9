// The player's weapons as the game's own content has them, in level 1 before its start: dealt and
// sold by cards, bought in the shop, raised in the hands and fired. The machine gun fires from
// barrels that turn; the launcher's shell blasts what stands around it and never the player.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/content/ContentNames.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/Bullet.h"
#include "game/combat/BulletData.h"
#include "game/combat/MiniGunWeapon.h"
#include "game/core/IDamageable.h"
#include "game/core/Level.h"
#include "game/core/VibrationHandler.h"
#include "game/economy/MyButton.h"
#include "game/economy/WeaponShopUI.h"
#include "game/economy/WeaponShopUIElement.h"
#include "game/hud/PlayerHandsUI.h"
#include "game/hud/PlayerHandsUIElement.h"
#include "game/enemies/Enemy.h"
#include "game/feel/FeelSignals.h"
#include "game/player/Player.h"
#include "game/player/PlayerHands.h"
#include "game/player/PlayerHandsManager.h"
#include "game/road/RoadCar.h"
#include "game/road/states/AttackPlayerState.h"
#include "tests/support/RunWorld.h"

namespace rb::test {
namespace {

constexpr int kRifle = 0, kMachineGun = 1, kLauncher = 2;

class GameWeapons : public ::testing::Test {
protected:
    GameWeapons() {
        VibrationHandler::Instance();
        run.library.SetFolder(DefaultContentFolder());
        root = &run.Place("game_level_1");
        manager = &RunWorld::Get<PlayerHandsManager>(*root, "Rig/Camera/Hands");
        bar = &RunWorld::Get<PlayerHandsUI>(*root, "Rig/Canvas/RunControls/WeaponBar");
        shop = &RunWorld::Get<WeaponShopUI>(*root, "Rig/Canvas/WeaponShop");
        player = &RunWorld::Get<Player>(*root, "Player");
        run.world.RunFrames(2);
    }

    PlayerHands& Hands(int slot) const { return *manager->playerHandsList().at(static_cast<size_t>(slot)); }

    template <class P>
    bool RunUntil(P done, float seconds) {
        const double until = run.world.Now() + seconds;
        while (run.world.Now() < until) {
            if (done()) return true;
            run.world.Frame();
        }
        return done();
    }

    // Buys the weapon's cards in the shop, one press at a time, until it is owned; closing the shop
    // lets the hands switch to it.
    PlayerHands& BuyIntoTheHands(int slot) {
        PlayerHands& hands = Hands(slot);
        run.SetMoney(1000000);
        run.Tap(shop->enableShopButton());
        for (int press = 0; press < 20 && !hands.BulletData()->IsUnlocked().Value(); ++press)
            run.Tap(shop->Row(slot).buyButton());
        EXPECT_TRUE(hands.BulletData()->IsUnlocked().Value()) << hands.BulletData()->Name << " is not owned";
        run.Tap(shop->closeShopButton());
        EXPECT_TRUE(RunUntil([&] { return !manager->IsChangeWeapon() && &manager->CurrentHands() == &hands; }, 5.0f))
            << hands.BulletData()->Name << " never came up in the hands";
        return hands;
    }

    // The weapon in hand fires at `target` as soon as it may (at most `seconds` of waiting).
    Bullet* FireAt(const Vector3& target, float seconds = 5.0f) {
        Bullet* bullet = nullptr;
        RunUntil([&] { return (bullet = manager->CurrentWeapon().TryShoot(target, false)) != nullptr; }, seconds);
        return bullet;
    }

    RunWorld run;
    GameObject* root = nullptr;
    PlayerHandsManager* manager = nullptr;
    PlayerHandsUI* bar = nullptr;
    WeaponShopUI* shop = nullptr;
    Player* player = nullptr;
};

// The rifle is owned from the start; every weapon after it waits for more cards than the one
// before, and costs more, and the win's random card can deal it.
TEST_F(GameWeapons, EveryWeaponAfterTheRifleTakesMoreCardsAndCostsMore) {
    ASSERT_EQ(manager->playerHandsList().size(), 3u);
    const BulletType types[] = {BulletType::Rifle, BulletType::MachineGun, BulletType::Explosive};
    for (int slot : {kRifle, kMachineGun, kLauncher}) {
        BulletData& data = *Hands(slot).BulletData();
        EXPECT_EQ(data.Type, types[slot]) << data.Name;
        EXPECT_EQ(shop->Row(slot).weaponName().text(), data.Name) << "the shop's row " << slot;
        EXPECT_EQ(bar->Button(slot).button().gameObject().activeSelf(), slot == kRifle) << "the bar's button of " << data.Name;
        if (slot == kRifle) {
            EXPECT_TRUE(data.IsUnlocked().Value());
            continue;
        }
        BulletData& before = *Hands(slot - 1).BulletData();
        EXPECT_FALSE(data.IsUnlocked().Value()) << data.Name;
        EXPECT_GT(data.RandomUnlockChance, 0.0f) << data.Name << " is never dealt by a win";
        EXPECT_GT(data.CardsToUnlockCount, before.CardsToUnlockCount) << data.Name << " after " << before.Name;
        EXPECT_GT(data.StartCost, before.StartCost) << data.Name << " after " << before.Name;
        EXPECT_GT(data.CostPerLevel, before.CostPerLevel) << data.Name << " after " << before.Name;
    }
}

TEST_F(GameWeapons, TheMachineGunFiresFromBarrelsThatTurnWhileItFires) {
    PlayerHands& hands = BuyIntoTheHands(kMachineGun);
    auto* gun = dynamic_cast<MiniGunWeapon*>(&hands.Weapon());
    ASSERT_NE(gun, nullptr) << "a plain weapon: one barrel that never turns";
    const Transform& cluster = RunWorld::Child(hands.gameObject(), "Arms/Pose/Cluster").transform();
    std::vector<const Transform*> tips;
    for (int i = 0; i < 6; ++i) tips.push_back(&RunWorld::Child(hands.gameObject(), "Arms/Pose/Cluster/Tip " + std::to_string(i)).transform());

    const Vector3 target = player->transform().position() + player->transform().forward() * 30.0f + Vector3(0, 1.5f, 0);
    int shots = 0;
    std::set<int> barrels;
    std::set<int> angles;  // the cluster's turn, in whole degrees, frame by frame
    for (int frame = 0; frame < 60; ++frame) {
        if (Bullet* bullet = gun->TryShoot(target, false)) {
            ++shots;
            const Vector3 tip = tips.at(static_cast<size_t>(gun->index()))->position();
            EXPECT_LT(glm::length(bullet->transform().position() - tip), 1e-3f)
                << "shot " << shots << " left " << glm::length(bullet->transform().position() - tip)
                << " m from barrel " << gun->index();
            barrels.insert(gun->index());
        }
        angles.insert(static_cast<int>(std::lround(cluster.localEulerAngles().z)) % 360);
        run.world.Frame();
    }
    EXPECT_GE(shots, 10);
    EXPECT_GE(barrels.size(), 3u) << "the shots keep to one barrel";
    EXPECT_GE(angles.size(), 10u) << "the cluster hardly turned in a second of fire";
}

// Close beside the car, so near that the blast takes in the player's own hit zones too.
TEST_F(GameWeapons, ALauncherShellKillsASoldierBesideThePlayerAndSparesThePlayer) {
    PlayerHands& hands = BuyIntoTheHands(kLauncher);
    const BulletData& data = *hands.BulletData();
    EXPECT_EQ(bar->Button(kLauncher).bulletsView().text(),
              std::to_string(data.BulletsInOneClip) + "/" + std::to_string(data.BulletsForOneLevel));
    EXPECT_TRUE(bar->Button(kLauncher).weaponActiveBG().gameObject().activeSelf()) << "the bar marks the launcher";

    const Transform& body = player->transform();
    GameObject& soldier = run.Place("game_soldier", &root->transform());
    soldier.transform().SetPosition(body.position() + body.forward() * 2.6f);
    run.world.RunFrames(2);
    IDamageable& target = *soldier.GetComponent<IDamageable>();
    const Vector3 aim = RunWorld::Child(soldier, "Body").transform().position();
    std::array<Collider*, 8> near{};
    ASSERT_GT(Physics::OverlapSphereNonAlloc(aim, 3.5f, near, Layers::GetMask({"Player"})), 0)
        << "the blast would not reach the player's hit zones: the case proves nothing";

    const int hitPoints = player->CurrentHitPoints();
    ASSERT_NE(FireAt(aim), nullptr);
    run.world.RunFor(1.0f);
    EXPECT_FALSE(target.IsAlive()) << "the soldier survived with " << target.CurrentHitPoints() << " hit points";
    EXPECT_EQ(player->CurrentHitPoints(), hitPoints) << "the blast hurt the player";
}

// In the fight: the first car to take its fight position, soldiers and all, goes up with the shell
// that hits it; the soldiers' bullets may hurt the player, the blast never.
TEST_F(GameWeapons, ALauncherShellBlowsUpACarAtItsFightPosition) {
    BuyIntoTheHands(kLauncher);
    std::vector<BulletType> hurtBy;
    FeelSignals::PlayerDamaged.Add(player, [&](int, BulletType kind) { hurtBy.push_back(kind); });
    root->GetComponent<Level>()->StartGameProcess();

    RoadCar* car = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        std::vector<RoadCar*> cars;
        root->GetComponentsInChildren(cars, false);
        for (RoadCar* c : cars)
            if (dynamic_cast<AttackPlayerState*>(c->currentState())) car = c;
        return car != nullptr;
    }, 60.0f)) << "no car reached its fight position";
    std::vector<Enemy*> crew;
    car->gameObject().GetComponentsInChildren(crew, false);
    ASSERT_FALSE(crew.empty());

    const Collider& hull = *car->gameObject().GetComponent<Collider>();
    const Vector3 aim = hull.transform().TransformPoint(hull.center());
    ASSERT_NE(FireAt(aim), nullptr);
    run.world.RunFor(1.5f);
    EXPECT_FALSE(car->IsAlive()) << "the car survived with " << car->CurrentHitPoints() << " hit points";
    for (Enemy* soldier : crew) EXPECT_FALSE(soldier->IsAlive()) << soldier->gameObject().name() << " survived";
    EXPECT_EQ(std::count(hurtBy.begin(), hurtBy.end(), BulletType::Explosive), 0) << "the blast hurt the player";
}

}  // namespace
}  // namespace rb::test
