// Losing control: 0.65 s after the driver dies, or at once when a wheel is shot off, the car
// swerves for 1.9 s towards a ditch point and explodes; a car with no ditch point to go to stays
// where it is and still explodes; out of control it wrecks what it runs into.
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/DestructableObject.h"
#include "game/road/states/AttackPlayerState.h"
#include "game/road/states/CarDieState.h"
#include "game/road/states/CarMoveToDitch.h"
#include "game/road/states/FollowWaveState.h"
#include "tests/game/combat/CombatFixture.h"
#include "tests/game/road/RoadCarFixture.h"

namespace rb {
namespace {

class LostControlTest : public test::RoadCarTest {
protected:
    static void Still(RoadCar& car) {
        test::SetValue(car, "_wiggleAmplitudeX", Vector2(0.0f));
        test::SetValue(car, "_wiggleAmplitudeZ", Vector2(0.0f));
    }
    // A still car sent to a slot at (0, 0, 6) and attacking there.
    RoadCar& AttackingCar(FightPosition& position, const Vector3& slot = Vector3(0.0f, 0.0f, 6.0f)) {
        RoadCar& car = Car(slot, Still);
        world.Frame();
        car.StartMove(position, nullptr, nullptr);
        EXPECT_TRUE(RunUntil([&] { return test::In<AttackPlayerState>(car); }, 1.0f));
        return car;
    }
    // The game time at which `car` died, or a negative value if it did not within `seconds`.
    double DeathTime(RoadCar& car, float seconds) {
        return RunUntil([&] { return !car.IsAlive(); }, seconds) ? world.Now() : -1.0;
    }
};

TEST_F(LostControlTest, ADeadDriverLosesTheCarAfterAPauseThenItSwervesToADitchPointAndExplodes) {
    FightPosition& position = Position();
    RoadCar& car = AttackingCar(position);
    LostControlTracker& tracker = *car.lostControlTracker();
    test::DeathLog deaths;
    deaths.Listen(car);

    const double shot = world.Now();
    Driver(car).TakeDamage(100, BulletType::Headshot);
    world.RunUntil(static_cast<float>(shot) + 0.6f);
    EXPECT_FALSE(tracker.IsLostControl()) << "the car goes on a moment without its driver";
    ASSERT_TRUE(RunUntil([&] { return tracker.IsLostControl(); }, 0.1f));
    EXPECT_NEAR(world.Now() - shot, 0.65, 0.02);
    Transform* ditch = tracker.DitchPoint();
    ASSERT_NE(ditch, nullptr);
    EXPECT_TRUE(ditch->gameObject().name() == "Ditch L" || ditch->gameObject().name() == "Ditch R");
    const double lost = world.Now();
    const float before = math::Distance(car.transform().position(), ditch->position());

    const auto& skid = test::RunWorld::Get<TrailRenderer>(car.gameObject(), "Parts/Corner RR/Arch/Mark");
    EXPECT_FALSE(skid.isEmitting());
    world.Frame();
    ASSERT_TRUE(test::In<CarMoveToDitch>(car));
    EXPECT_TRUE(skid.isEmitting()) << "it skids off the road";
    world.RunFor(1.0f);
    EXPECT_LT(math::Distance(car.transform().position(), ditch->position()), before - 2.0f) << "it heads for the point";
    // By 0.95 s the car has slewed to face across its way to the point.
    const Vector3 way = math::Normalized(ditch->localPosition() - Vector3(0.0f));
    const Quaternion across = math::LookRotation(way, math::kUp) * math::AngleAxis(90.0f, math::kUp);
    EXPECT_LT(math::Angle(car.transform().localRotation(), across), 1.0f);

    const double died = DeathTime(car, 2.0f);
    ASSERT_GT(died, 0.0);
    EXPECT_NEAR(died - lost, 1.9, 0.05);
    ASSERT_EQ(deaths.Count(), 1);
    EXPECT_EQ(deaths.kinds[0], BulletType::Explosive);
    EXPECT_FALSE(skid.isEmitting()) << "a dead car's skid marks stop";
    world.Frame();
    EXPECT_TRUE(test::In<CarDieState>(car));
}

// A driver shot while his car still rides in the convoy leaves it no ditch point: the car stays
// where it is and explodes 1.9 s after losing control.
TEST_F(LostControlTest, ACarWithNoDitchPointStaysPutAndStillExplodes) {
    struct Case {
        const char* what;
        bool sentToABareSlot;
    };
    const Case cases[] = {{"driver shot in the convoy", false}, {"slot without ditch points", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoadCar* carPtr = nullptr;
        if (c.sentToABareSlot) {
            carPtr = &AttackingCar(BarePosition({0.0f, 0.0f, -6.0f}), {0.0f, 0.0f, -6.0f});
        } else {
            carPtr = &Car({-30.0f, 0.0f, 0.0f}, Still);
            world.Frame();
        }
        RoadCar& car = *carPtr;
        LostControlTracker& tracker = *car.lostControlTracker();
        Driver(car).TakeDamage(100, BulletType::Rifle);
        ASSERT_TRUE(RunUntil([&] { return tracker.IsLostControl(); }, 0.7f));
        EXPECT_EQ(tracker.DitchPoint(), nullptr);
        const double lost = world.Now();
        const Vector3 where = car.transform().position();
        world.Frame();
        ASSERT_TRUE(test::In<CarMoveToDitch>(car));
        world.RunFor(1.0f);
        EXPECT_NEAR(math::Distance(car.transform().position(), where), 0.0f, 1e-4f);
        const double died = DeathTime(car, 2.0f);
        ASSERT_GT(died, 0.0);
        EXPECT_NEAR(died - lost, 1.9, 0.05);
    }
}

// A wheel shot off loses the car at once, towards the ditch point nearest that wheel; a second
// wheel changes the point but not the swerve already under way.
TEST_F(LostControlTest, AShotOffWheelLosesTheCarAtOnceTowardsTheNearestDitchPoint) {
    FightPosition& position = Position();
    RoadCar& car = AttackingCar(position);
    LostControlTracker& tracker = *car.lostControlTracker();
    Transform* right = position.transform().Find("Ditch R");
    Transform* left = position.transform().Find("Ditch L");

    Wheel(car, "FR").TakeDamage(10, BulletType::Rifle);
    EXPECT_FALSE(tracker.IsLostControl());
    Wheel(car, "FR").TakeDamage(10, BulletType::Rifle);  // its 20 are gone: it falls off
    EXPECT_TRUE(tracker.IsLostControl());
    EXPECT_EQ(tracker.DitchPoint(), right);
    EXPECT_TRUE(car.IsAlive());

    world.Frame();
    ASSERT_TRUE(test::In<CarMoveToDitch>(car));
    Wheel(car, "FL").TakeDamage(20, BulletType::Rifle);
    EXPECT_EQ(tracker.DitchPoint(), left);
    world.RunFor(1.0f);
    EXPECT_GT(car.transform().localPosition().x, 2.0f) << "still swerving to the right";
    EXPECT_TRUE(test::In<CarMoveToDitch>(car));
}

// Out of control and alive, the car wrecks what enters its trigger and itself; in control, or once
// dead, it passes through harmlessly.
TEST_F(LostControlTest, AnOutOfControlCarWrecksWhatItTouchesAndItself) {
    struct Case {
        const char* what;
        bool lost;
        bool destroys;
    };
    const Case cases[] = {{"in control", false, false}, {"out of control", true, true}};
    float lane = -20.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lane -= 20.0f;
        RoadCar& car = Car({lane, 0.0f, 0.0f}, Still);
        world.Frame();
        if (c.lost) {
            car.StartMove(BarePosition({lane, 0.0f, 0.0f}), nullptr, nullptr);
            world.Frame();
            Wheel(car, "RL").TakeDamage(20, BulletType::Rifle);
            ASSERT_TRUE(car.lostControlTracker()->IsLostControl());
        }
        const int hpBefore = car.CurrentHitPoints();
        RoadCar& other = Car({lane, 0.0f, 12.0f}, Still);
        world.Frame();
        test::HitLog otherHits, carHits;
        otherHits.Listen(other);
        carHits.Listen(car);
        other.transform().parent()->SetPosition({lane, 0.0f, 1.0f});  // into the car's trigger
        world.RunFrames(4);
        if (!c.destroys) {
            EXPECT_EQ(otherHits.Count(), 0);
            EXPECT_EQ(car.CurrentHitPoints(), hpBefore);
            continue;
        }
        ASSERT_GE(otherHits.Count(), 1);
        EXPECT_EQ(otherHits.hits[0].damage, 1000);
        EXPECT_EQ(otherHits.hits[0].type, BulletType::Explosive);
        EXPECT_FALSE(other.IsAlive());
        EXPECT_FALSE(car.IsAlive());
        EXPECT_EQ(carHits.Count(), 1) << "the wreck is not set off again";
    }
}

// What rides in the car (its parts, a wheel shot off tumbling through, the soldiers) is not
// something it runs into.
TEST_F(LostControlTest, AnOutOfControlCarDoesNotCrashIntoWhatItCarries) {
    RoadCar& car = Car({-40.0f, 0.0f, 0.0f}, Still);
    world.Frame();
    car.StartMove(BarePosition({-40.0f, 0.0f, 0.0f}), nullptr, nullptr);
    world.Frame();
    Wheel(car, "RL").TakeDamage(20, BulletType::Rifle);
    ASSERT_TRUE(car.lostControlTracker()->IsLostControl());
    const int hpBefore = car.CurrentHitPoints();

    GameObject& load = world.Create("Load", &car.transform());
    load.transform().SetLocalPosition({0.0f, 1.0f, 12.0f});
    load.AddComponent<Rigidbody>().SetKinematic(true);
    load.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    auto& crate = load.AddComponent<DestructableObject>();
    test::HitLog crateHits;
    crateHits.Listen(crate);
    world.RunFrames(2);
    load.transform().SetLocalPosition({0.0f, 1.0f, 0.5f});
    world.RunFrames(4);
    EXPECT_EQ(crateHits.Count(), 0);
    EXPECT_EQ(car.CurrentHitPoints(), hpBefore);
    EXPECT_TRUE(car.IsAlive());
}

}  // namespace
}  // namespace rb
