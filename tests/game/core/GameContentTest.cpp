// The game's own levels (content/templates/game_level_*.json), played headless as the level host
// will: placed from the game's content folder, started, and left to run. They must load, hold
// the cars the wave lists send, keep the waiting convoy out of every weapon's reach, and let the
// soldiers' fire kill a player who does nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/ContentNames.h"
#include "engine/core/Layers.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/combat/BulletData.h"
#include "game/combat/ExplosiveBullet.h"
#include "game/core/Level.h"
#include "game/core/VibrationHandler.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"
#include "game/road/RoadCar.h"
#include "game/road/states/AttackPlayerState.h"
#include "tests/support/RunWorld.h"

namespace rb::test {
namespace {

class GameLevel {
public:
    explicit GameLevel(const std::string& name) {
        VibrationHandler::Instance();
        run.library.SetFolder(DefaultContentFolder());
        root = &run.Place(name);
        level = root->GetComponent<Level>();
        player = &RunWorld::Get<Player>(*root, "Player");
        level->OnLevelLoaded.Add(root, [this] { ++loaded; });
        level->OnLevelLosing.Add(root, [this] { ++losing; });
        player->OnDeath.Add(root, [this](IDamageable&, BulletType kind) { deathKind = kind; });
        run.world.RunFrames(2);
    }

    std::vector<RoadCar*> Cars() const {
        std::vector<RoadCar*> cars;
        root->GetComponentsInChildren(cars, true);
        return cars;
    }

    RunWorld run;
    GameObject* root = nullptr;
    Level* level = nullptr;
    Player* player = nullptr;
    int loaded = 0;
    int losing = 0;
    BulletType deathKind = BulletType::Rifle;
};

// A ray's length; a shell flies no further than its flight time at the speed its launch impulse
// gives its mass, and its blast reaches its radius beyond that.
float Reach(const BulletData& data) {
    const auto* shell = dynamic_cast<const ExplosiveBullet*>(data.Template.Get());
    if (!shell) return data.ShootLength;
    const Rigidbody* body = shell->GetComponent<Rigidbody>();
    return data.Speed / (body ? body->mass() : 1.0f) * data.FlyTime + shell->radius();
}

class GameLevelTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GameLevelTest, LoadsWithTheConvoyOutOfEveryWeaponsReach) {
    GameLevel game(GetParam());
    EXPECT_EQ(game.loaded, 1) << "the level says it is loaded a frame after its first";
    const std::vector<RoadCar*> cars = game.Cars();
    EXPECT_GE(cars.size(), 4u);
    EXPECT_LE(cars.size(), 6u);

    // A car killed before its wave sends it is never counted, and the wave would never clear: no
    // ray the player's aim or weapons cast from the eye may reach anything aboard a waiting car.
    float reach = 0.0f;
    for (const char* weapon : {"Rifle", "MachineGun", "PinkRifle", "GrenadeLauncher"}) {
        auto data = game.run.library.LoadAsset<BulletData>(weapon);
        ASSERT_TRUE(data) << weapon;
        reach = std::max(reach, Reach(*data));
    }
    const Vector3 eye = RunWorld::Child(*game.root, "Player/Body").transform().position();
    for (RoadCar* car : cars) {
        std::vector<Collider*> colliders;
        car->gameObject().GetComponentsInChildren(colliders, false);
        for (Collider* collider : colliders) {
            const Vector3 to = collider->transform().position() - eye;
            EXPECT_FALSE(Physics::Raycast(eye, math::Normalized(to), reach, Layers::GetMask({"Enemy"})))
                << collider->gameObject().name() << " of " << car->gameObject().name() << " is "
                << glm::length(to) << " m from the eye, within the weapons' " << reach << " m";
        }
    }
}

TEST_P(GameLevelTest, AnIdlePlayerIsShotDownByTheSoldiersOfTheFirstCars) {
    GameLevel game(GetParam());
    game.level->StartGameProcess();
    bool attacked = false;
    while (game.losing == 0 && game.run.world.Now() < 180.0) {
        game.run.world.Frame();
        for (RoadCar* car : game.Cars())
            attacked |= dynamic_cast<AttackPlayerState*>(car->currentState()) != nullptr;
    }
    EXPECT_TRUE(attacked) << "no car reached its fight position";
    ASSERT_EQ(game.losing, 1) << "the player still has " << game.player->CurrentHitPoints() << " hit points after "
                              << game.run.world.Now() << " s";
    EXPECT_EQ(game.deathKind, BulletType::EnemyBullet);
}

INSTANTIATE_TEST_SUITE_P(GameContent, GameLevelTest, ::testing::Values("game_level_1", "game_level_2"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace rb::test
