// The whole loop on the run's small level, played as a person plays it: a level won by a thumb
// dragging the crosshair onto each attacking car in turn, and a level lost by a player who never
// touches the screen after the start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "game/core/Helper.h"
#include "game/road/CarPart.h"
#include "game/road/EnemyWave.h"
#include "game/road/RoadCar.h"
#include "tests/support/LevelRig.h"
#include "tests/support/ThumbOnTheCrosshair.h"

namespace rb {
namespace {

using test::LevelTest;


class LevelPlayTest : public LevelTest {
protected:
    void SetUp() override {
        Random::Seed(11);
        Build();
        // The view turns with the player's body, as the camera rig makes it do in the game.
        Transform& body = test::RunWorld::Get<Transform>(*root, "Player/Body");
        Helper::Camera()->transform().SetParent(&body, true);
        level->StartGameProcess();
    }

    // Frames until the level has ended one way or the other, at most `seconds` of game time.
    void PlayFor(float seconds, bool touch) {
        const double end = run.world.Now() + seconds;
        while (run.world.Now() < end && events.completed == 0 && events.losing == 0) {
            if (!touch) {
                run.world.Frame();
                continue;
            }
            CarPart* target = test::ThumbOnTheCrosshair::NextTarget(*root);
            _thumb.Steer(*aim, target ? &target->transform() : nullptr);
        }
    }

    test::ThumbOnTheCrosshair _thumb{run};
};

TEST_F(LevelPlayTest, AThumbOnTheCrosshairClearsBothWavesAndWinsTheLevel) {
    PlayFor(120.0f, true);
    ASSERT_EQ(events.completed, 1) << "the drag never cleared the waves";
    EXPECT_EQ(events.losing, 0);
    EXPECT_EQ(events.playerWins, 1);
    EXPECT_EQ(events.playerDeaths, 0);
    EXPECT_TRUE(player->IsAlive());
    EXPECT_LT(player->CurrentHitPoints(), player->MaxHitPoints()) << "the soldiers fought back";
    std::vector<RoadCar*> cars;
    root->GetComponentsInChildren(cars, true);
    EXPECT_TRUE(std::none_of(cars.begin(), cars.end(), [](RoadCar* car) { return car->IsAlive(); }));
    EXPECT_GT(LightPulses(), 0) << "every shot of the player's is felt";
}

TEST_F(LevelPlayTest, APlayerWhoNeverTouchesTheScreenIsShotAndLosesTheLevel) {
    PlayFor(120.0f, false);
    ASSERT_EQ(events.losing, 1) << "the soldiers never killed an idle player";
    EXPECT_EQ(events.completed, 0);
    EXPECT_EQ(events.playerDeaths, 1);
    EXPECT_EQ(events.deathKind, BulletType::EnemyBullet);
    EXPECT_FALSE(player->IsAlive());
    std::vector<RoadCar*> cars;
    root->GetComponentsInChildren(cars, true);
    EXPECT_TRUE(std::all_of(cars.begin(), cars.end(), [](RoadCar* car) { return car->IsAlive(); }))
        << "nothing fired but the soldiers";
}

}  // namespace
}  // namespace rb
