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

    // The first car still fighting that has a part to shoot at, in the level's order.
    CarPart* NextTarget() const {
        std::vector<RoadCar*> cars;
        root->GetComponentsInChildren(cars);
        for (RoadCar* car : cars) {
            if (!car->IsAlive() || car->IsMoving) continue;
            for (const Ref<CarPart>& part : car->carParts())
                if (part && part->gameObject().activeInHierarchy() && part->IsAlive()) return part.Get();
        }
        return nullptr;
    }

    // One frame of a thumb on the screen: it moves by the angle still left between the view's ray
    // and the target, at most a few pixels a frame, and is put down again mid-screen when it nears
    // an edge (the aim stops at its limits, the finger does not).
    void Steer(const Transform* target) {
        if (target) {
            const Camera& camera = *Helper::Camera();
            const Quaternion toView = glm::inverse(camera.transform().rotation());
            const Vector3 ray = toView * aim->ray().direction;
            const Vector3 want = toView * (target->position() - camera.transform().position());
            const float yaw = std::atan2(want.x, want.z) - std::atan2(ray.x, ray.z);
            const float pitch = std::atan2(want.y, want.z) - std::atan2(ray.y, ray.z);
            constexpr float kPixelsPerRadian = 400.0f, kMaxStep = 12.0f;
            _finger.x += std::clamp(yaw * kPixelsPerRadian, -kMaxStep, kMaxStep);
            _finger.y += std::clamp(pitch * kPixelsPerRadian, -kMaxStep, kMaxStep);
        }
        if (_finger.x < 300.0f || _finger.x > 1620.0f || _finger.y < 250.0f || _finger.y > 830.0f) {
            FingerUp();
            _finger = Vector2(960.0f, 540.0f);
        }
        run.input.Push(ScriptedFrame::Down(_finger));
        run.world.Frame();
    }

    // Frames until the level has ended one way or the other, at most `seconds` of game time.
    void PlayFor(float seconds, bool touch) {
        const double end = run.world.Now() + seconds;
        while (run.world.Now() < end && events.completed == 0 && events.losing == 0) {
            if (!touch) {
                run.world.Frame();
                continue;
            }
            CarPart* target = NextTarget();
            Steer(target ? &target->transform() : nullptr);
        }
    }

    Vector2 _finger{960.0f, 540.0f};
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
