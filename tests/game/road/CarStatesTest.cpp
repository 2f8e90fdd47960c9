// A road car's behaviour, frame by frame: weaving in the convoy, the drive to its fight position
// timed in physics steps, and the swings of the attack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/MathUtil.h"
#include "game/road/states/AttackPlayerState.h"
#include "game/road/states/FollowWaveState.h"
#include "game/road/states/MoveToFightPositionState.h"
#include "tests/game/road/RoadCarFixture.h"

namespace rb {
namespace {

using RoadCarTest = test::RoadCarTest;

auto Wiggle(Vector2 x, Vector2 z, Vector3 place = Vector3(0.0f)) {
    return [x, z, place](RoadCar& car) {
        test::SetValue(car, "_wiggleAmplitudeX", x);
        test::SetValue(car, "_wiggleAmplitudeZ", z);
        car.transform().SetLocalPosition(place);
    };
}

// What the car looked like at each physics step, seen before the step runs.
class StepProbe final : public Component {
public:
    struct Seen {
        Vector3 localPosition;
        bool isMoving;
    };
    RoadCar* car = nullptr;
    std::vector<Seen> seen;
    void FixedUpdate() override {
        if (car) seen.push_back({car->transform().localPosition(), car->IsMoving});
    }
};

// One move over the convoy place takes between one and two wiggle times: a straight move of 5
// across, sampled half a second in, tells each car's duration.
TEST_F(RoadCarTest, AConvoyMoveTakesBetweenOneAndTwoWiggleTimes) {
    std::vector<RoadCar*> cars;
    for (int i = 0; i < 8; ++i) cars.push_back(&Car({-20.0f - 8.0f * static_cast<float>(i), 0.0f, 0.0f}, Wiggle({0, 0}, {5, 5})));
    world.RunUntil(0.5f);
    std::vector<float> durations;
    for (RoadCar* car : cars) {
        const float z = car->transform().localPosition().z;
        ASSERT_GT(z, 0.0f);
        durations.push_back(5.0f * static_cast<float>(world.Now()) / z);
    }
    for (float d : durations) {
        EXPECT_GE(d, 1.0f - 0.05f);
        EXPECT_LE(d, 2.0f + 0.05f);
    }
    const auto [shortest, longest] = std::minmax_element(durations.begin(), durations.end());
    EXPECT_GT(*longest - *shortest, 0.1f) << "each move draws its own time";
}

// Not ahead of its target, a car never cuts across more than 10 sideways: it moves along the road
// only, down to height 0. Up to 10 it goes where the weave says.
TEST_F(RoadCarTest, AConvoyCarBehindItsTargetDoesNotCutAcrossMoreThanTen) {
    struct Case {
        Vector2 z;
        bool cut;
    };
    const Case cases[] = {{{15, 16}, true}, {{8, 9}, false}};
    float lane = -20.0f;
    std::vector<RoadCar*> cars;
    for (const Case& c : cases) cars.push_back(&Car({lane -= 10.0f, 0.0f, 0.0f}, Wiggle({0.5f, 1.0f}, c.z, {0, 0.8f, 0})));
    world.RunUntil(1.0f);  // at least half of the first move, which lasts at most 2 s
    for (size_t i = 0; i < cars.size(); ++i) {
        SCOPED_TRACE(i);
        const Vector3 p = cars[i]->transform().localPosition();
        EXPECT_GT(p.x, 0.2f) << "along the road it always moves";
        if (cases[i].cut) {
            EXPECT_NEAR(p.z, 0.0f, 1e-4f);
            EXPECT_LE(p.y, 0.4f + 1e-4f);
        } else {
            EXPECT_GE(p.z, 4.0f);
            EXPECT_NEAR(p.y, 0.8f, 1e-4f);
        }
    }
}

// 20 units at speed 10: about 2 s of physics steps; the step after the one that reaches the slot
// ends the move, and the attack follows. The car turns to the slot's heading on the way.
TEST_F(RoadCarTest, TheDriveToTheSlotTakesItsDistanceOverItsSpeedInPhysicsSteps) {
    FightPosition& position = Position({0.0f, 0.0f, 6.0f});
    position.transform().SetRotation(math::Euler(0.0f, 30.0f, 0.0f));
    RoadCar& car = Car({-20.0f, 0.0f, 6.0f}, Wiggle({0, 0}, {0, 0}));
    world.RunFrames(3);
    auto& probe = world.Create("Probe").AddComponent<StepProbe>();

    car.StartMove(position, nullptr, nullptr);
    EXPECT_TRUE(car.IsMoving);
    world.Frame();
    ASSERT_TRUE(test::In<MoveToFightPositionState>(car));
    EXPECT_EQ(car.transform().parent(), &position.transform());
    probe.seen.clear();
    probe.car = &car;
    ASSERT_TRUE(RunUntil([&] { return !car.IsMoving; }, 3.0f));
    world.Frame();  // the probe sees the last step
    const auto arrived = std::find_if(probe.seen.begin(), probe.seen.end(),
                                      [](const StepProbe::Seen& s) { return math::Magnitude(s.localPosition) < 1e-4f; });
    const auto stopped = std::find_if(probe.seen.begin(), probe.seen.end(), [](const StepProbe::Seen& s) { return !s.isMoving; });
    ASSERT_NE(arrived, probe.seen.end());
    ASSERT_NE(stopped, probe.seen.end());
    EXPECT_TRUE(arrived->isMoving) << "the car is still on its way at the step that brings it there";
    EXPECT_EQ(stopped - arrived, 1);
    const auto steps = stopped - probe.seen.begin();
    EXPECT_GE(steps, 99);
    EXPECT_LE(steps, 101);
    EXPECT_LT(math::Angle(car.transform().rotation(), position.transform().rotation()), 6.0f);

    world.Frame();
    EXPECT_TRUE(test::In<AttackPlayerState>(car));
}

TEST_F(RoadCarTest, ACarAlreadyAtItsSlotArrivesAtOnce) {
    FightPosition& position = Position({0.0f, 0.0f, 6.0f});
    RoadCar& car = Car({0.0f, 0.0f, 6.0f}, Wiggle({0, 0}, {0, 0}));
    world.Frame();
    car.StartMove(position, nullptr, nullptr);
    world.Frame();
    EXPECT_TRUE(test::In<MoveToFightPositionState>(car));
    EXPECT_FALSE(car.IsMoving);
    world.Frame();
    EXPECT_TRUE(test::In<AttackPlayerState>(car));
}

// At its slot the car swings about it, first towards -z, then +z, and so on, within half the
// convoy's range (here 1 to 2, so 0.5 to 1).
TEST_F(RoadCarTest, TheAttackSwingsFirstTowardsMinusZWithinHalfTheConvoyRange) {
    FightPosition& position = Position({0.0f, 0.0f, 6.0f});
    RoadCar& car = Car({0.0f, 0.0f, 6.0f});
    world.Frame();
    car.StartMove(position, nullptr, nullptr);
    ASSERT_TRUE(RunUntil([&] { return test::In<AttackPlayerState>(car); }, 1.0f));
    std::vector<int> sides;  // the side of each swing, as the car reaches it
    float widest = 0.0f;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        world.Frame();
        const float z = car.transform().localPosition().z;
        widest = std::max(widest, std::abs(z));
        const int side = z < -0.3f ? -1 : z > 0.3f ? 1 : 0;
        if (side != 0 && (sides.empty() || sides.back() != side)) sides.push_back(side);
    }
    ASSERT_GE(sides.size(), 4u);
    EXPECT_EQ(sides[0], -1);
    for (size_t i = 1; i < sides.size(); ++i) EXPECT_EQ(sides[i], -sides[i - 1]);
    EXPECT_LE(widest, 1.0f + 1e-4f);
    EXPECT_GE(widest, 0.5f);
    EXPECT_NEAR(car.transform().localPosition().x, 0.0f, 1e-4f) << "the attack only swings across";
}

}  // namespace
}  // namespace rb
