// The wheels of a road car: spinning, falling off, and the skid marks laid on the road below.
#include <gtest/gtest.h>

#include <string>

#include "engine/math/MathUtil.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/road/WheelMark.h"
#include "tests/game/road/CarPartsFixture.h"

namespace rb {
namespace {

// Runs built cars in a simulated world and checks three things that hang off them: the wheel
// spinner, the skid marks with their smoke, and the smoke under the hood. A test builds a car,
// usually over a road, switches effects on through wheelRotate or wheelMarks, steps frames, then
// reads transforms, trails and particle systems back. The static helpers find a corner's effects
// by object path on each call, while Turns both measures and advances the world. Effects act over
// frames, so the order of setup, stepping and reading matters.
struct WheelEffectsTest : test::CarPartsTest {
    static GameObject& Mark(const test::PartsCar& car, int corner) {
        // The trail sits on the Mark object itself and the smoke on its child, so losing the Arch
        // above them takes both away.
        return test::RunWorld::Child(*car.model, std::string(test::kCorners[corner]) + "/Arch/Mark");
    }
    static TrailRenderer& Trail(const test::PartsCar& car, int corner) { return *Mark(car, corner).GetComponent<TrailRenderer>(); }
    static ParticleSystem& Smoke(const test::PartsCar& car, int corner) {
        return test::RunWorld::Get<ParticleSystem>(Mark(car, corner), "Smoke");
    }
    // Degrees each wheel turns over `frames` frames.
    std::vector<float> Turns(const test::PartsCar& car, int frames) {
        // Rotations are copied before the frames run. The result is the angle between two
        // orientations, so it carries no direction and cannot show full revolutions; callers keep
        // the expected turn small, 30 degrees at most.
        std::vector<Quaternion> before;
        for (int corner = 0; corner < 4; ++corner) before.push_back(car.Wheel(corner).transform().rotation());
        world.RunFrames(frames);
        std::vector<float> turns;
        for (int corner = 0; corner < 4; ++corner)
            turns.push_back(math::Angle(before[static_cast<size_t>(corner)], car.Wheel(corner).transform().rotation()));
        return turns;
    }
};

TEST_F(WheelEffectsTest, WheelsSpinAboutTheirAxleAtTheirSpeedOncePerFrame) {
    test::PartsCar& car = Car({0, 0, 0});
    test::SetValue(*car.wheelRotate, "_rotationSpeed", 90.0f);
    CarPart& wheel = car.Wheel(0);
    const Vector3 position = wheel.transform().position();
    const Vector3 axle = wheel.transform().right();
    const Vector3 forward = wheel.transform().forward();
    // At 60 frames a second, 90 degrees per second is 1.5 degrees a frame, so 20 frames give 30. A
    // wheel stepped twice in a frame would show 60.
    for (float turn : Turns(car, 20)) EXPECT_NEAR(turn, 20 * 90.0f / 60.0f, 0.05f);
    EXPECT_LT(glm::length(wheel.transform().position() - position), 1e-5f) << "it turns in place";
    EXPECT_LT(glm::length(wheel.transform().right() - axle), 1e-5f) << "about its own right direction";
    EXPECT_NEAR(math::Angle(forward, wheel.transform().forward()), 30.0f, 0.05f);
    // The angles above are unsigned and would pass for a wheel rolling backwards; the dip of the
    // forward direction settles which way it turned.
    EXPECT_LT(wheel.transform().forward().y, 0.0f) << "the top of the tyre rolls forwards";
}

// Leaving the active hierarchy ends the spin; only disabling the spinner does not.
TEST_F(WheelEffectsTest, ASpinnerShownAgainSpinsAgainAndOneEnabledAgainSpinsOnce) {
    struct Case {
        const char* name;
        bool hideObject;
    };
    // Both cases expect 1 degree a frame, thus 10 over ten frames. A spin that is not restarted
    // after hiding would give 0, and a second one started beside a spin that survived disabling
    // would give 20.
    for (const Case& c : {Case{"object hidden and shown", true}, Case{"component disabled and enabled", false}}) {
        SCOPED_TRACE(c.name);
        test::PartsCar& car = Car({0, 0, 0});
        test::SetValue(*car.wheelRotate, "_rotationSpeed", 60.0f);
        world.RunFrames(2);
        if (c.hideObject) car.model->SetActive(false);
        else car.wheelRotate->SetEnabled(false);
        world.RunFrames(2);
        if (c.hideObject) car.model->SetActive(true);
        else car.wheelRotate->SetEnabled(true);
        for (float turn : Turns(car, 10)) EXPECT_NEAR(turn, 10.0f, 0.05f);
    }
}

TEST_F(WheelEffectsTest, AWheelShotOffStopsSpinningAndLayingItsMarkWhileTheOthersGoOn) {
    Road();
    test::PartsCar& car = Car({0, 0, 0});
    test::SetValue(*car.wheelRotate, "_rotationSpeed", 90.0f);
    car.wheelRotate->Init();  // the car is sent to fight
    car.wheelMarks->PlayTrails();
    world.RunFrames(2);

    CarPart& wheel = car.Wheel(1);  // 20 of its own
    // The damage equals the wheel's own 20, just enough to take it off.
    wheel.TakeDamage(20, BulletType::Rifle);
    // Free now; what turns it from here on is the spinner or nothing (physics may not).
    wheel.rigidbody()->SetFreezeRotation(true);
    const std::vector<float> turns = Turns(car, 10);
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_NEAR(turns[static_cast<size_t>(corner)], corner == 1 ? 0.0f : 15.0f, 0.05f) << test::kCorners[corner];
    for (int corner = 0; corner < 4; ++corner) {
        SCOPED_TRACE(test::kCorners[corner]);
        EXPECT_EQ(Trail(car, corner).isEmitting(), corner != 1);
        EXPECT_EQ(Smoke(car, corner).isEmitting(), corner != 1);
    }
    // Having stopped emitting is not enough, since particles already in the air could live on; the
    // count shows they were removed too.
    EXPECT_EQ(Smoke(car, 1).particleCount(), 0) << "its smoke is cleared at once";
}

TEST_F(WheelEffectsTest, SkidMarksAreLaidInTheSpaceOfTheRoadBelowAndMoveWithIt) {
    GameObject& road = Road();
    test::PartsCar& car = Car({0, 0, 0});
    EXPECT_FALSE(Trail(car, 0).isEmitting()) << "no marks before the corner";
    car.wheelMarks->PlayTrails();
    for (int corner = 0; corner < 4; ++corner) {
        SCOPED_TRACE(test::kCorners[corner]);
        EXPECT_EQ(Trail(car, corner).customSimulationSpace(), &road.transform());
        EXPECT_TRUE(Trail(car, corner).isEmitting());
        EXPECT_TRUE(Smoke(car, corner).isEmitting());
    }
    // The road runs past the car: marks are laid as it goes, and those laid ride away with it.
    for (int frame = 1; frame <= 30; ++frame) {
        // The car stands still and the road slides 0.1 back each frame, reaching z = -3 after 30
        // frames, so the marks stretch out in the road's space.
        road.transform().SetPosition({0.0f, -0.5f, -0.1f * frame});
        world.Frame();
    }
    TrailRenderer& trail = Trail(car, 0);
    ASSERT_GT(trail.pointCount(), 3);
    // Points are stored in the trail's simulation space, here the road's, so they need converting
    // before world positions can be compared.
    auto oldestWorld = [&] { return Vector3(trail.SimulationToWorld() * Vector4(trail.point(0).position, 1.0f)); };
    const Vector3 before = oldestWorld();
    road.transform().SetPosition({0.0f, -0.5f, -5.0f});
    world.Frame();
    // The road jumps from z = -3 to -5, so a mark fixed to it moves by -2. The oldest point is
    // only about half a second old, well within its 1.5 s life, so both readings are of the same
    // point.
    EXPECT_NEAR(oldestWorld().z - before.z, -2.0f, 1e-3f);
}

TEST_F(WheelEffectsTest, WithNoRoadOfItsLayersInReachAMarkStillPlaysInTheSpaceItHad) {
    struct Case {
        const char* name;
        float height;  // of the car above the road's top
        int layer;
        bool onRoad;
    };
    // The heights bracket the reach of the search for a road, between 45 and 60, without fixing
    // its exact value. The last case has a road close enough but on a layer the search does not
    // accept.
    const Case cases[] = {
        {"road right below", 0.0f, LayersIds::Default, true},
        {"road 45 below", 45.0f, LayersIds::Default, true},
        {"road 60 below", 60.0f, LayersIds::Default, false},
        {"road of another layer", 0.0f, LayersIds::Water, false},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Roads and cars of earlier cases stay in the world, so each case moves 100 along x to
        // keep them from lying under the next car.
        x += 100.0f;
        GameObject& road = Road(0.0f, c.layer, x);
        test::PartsCar& car = Car({x, c.height, 0});
        car.wheelMarks->PlayTrails();
        TrailRenderer& trail = Trail(car, 2);
        EXPECT_EQ(trail.simulationSpace(), c.onRoad ? SimulationSpace::Custom : SimulationSpace::World);
        EXPECT_EQ(trail.customSimulationSpace(), c.onRoad ? &road.transform() : nullptr);
        EXPECT_TRUE(trail.isEmitting());
        EXPECT_TRUE(Smoke(car, 2).isEmitting());
    }
}

TEST_F(WheelEffectsTest, StoppedMarksLoseTheirSmokeAtOnceAndLetTheLaidMarksFade) {
    GameObject& road = Road();
    test::PartsCar& car = Car({0, 0, 0});
    car.wheelMarks->PlayTrails();
    for (int frame = 1; frame <= 30; ++frame) {
        road.transform().SetPosition({0.0f, -0.5f, -0.1f * frame});
        world.Frame();
    }
    // Without live smoke here, the zero count after stopping would prove nothing.
    ASSERT_GT(Smoke(car, 3).particleCount(), 0);
    car.wheelMarks->StopTrails();
    for (int corner = 0; corner < 4; ++corner) {
        SCOPED_TRACE(test::kCorners[corner]);
        EXPECT_FALSE(Smoke(car, corner).isPlaying());
        EXPECT_EQ(Smoke(car, corner).particleCount(), 0);
        EXPECT_FALSE(Trail(car, corner).isEmitting());
        EXPECT_GT(Trail(car, corner).pointCount(), 0) << "laid marks stay until they fade";
    }
    // Slightly longer than a mark's life, so even the points laid just before the stop have
    // expired.
    world.RunFor(1.6f);  // a mark lasts 1.5 s
    EXPECT_EQ(Trail(car, 0).pointCount(), 0);
}

TEST_F(WheelEffectsTest, AMarkGoneWithItsPartIsPassedOver) {
    Road();
    test::PartsCar& car = Car({0, 0, 0});
    Destroy(test::RunWorld::Child(*car.model, "Corner FL/Arch"));
    world.Frame();
    car.wheelMarks->PlayTrails();
    // Corner 0 is left out because its mark went with the destroyed Arch and looking it up would
    // find no object. The other three show that the missing one does not cut the pass short, on
    // starting or on stopping.
    for (int corner = 1; corner < 4; ++corner) EXPECT_TRUE(Trail(car, corner).isEmitting()) << test::kCorners[corner];
    car.wheelMarks->StopTrails();
    for (int corner = 1; corner < 4; ++corner) EXPECT_FALSE(Trail(car, corner).isEmitting()) << test::kCorners[corner];
}

TEST_F(WheelEffectsTest, AHoodKnockedOffLeavesTheEngineSmoking) {
    test::PartsCar& car = Car({0, 0, 0});
    auto& smoke = test::RunWorld::Get<ParticleSystem>(*car.model, "Hood/Smoke");
    CarPart& hood = car.Part("Hood");  // 30 of its own
    // Leaves the hood 10 of its 30, so damage alone must not start the smoke; the next hit of 10
    // uses up the rest.
    hood.TakeDamage(20, BulletType::Rifle);
    EXPECT_FALSE(smoke.isPlaying());
    hood.TakeDamage(10, BulletType::Rifle);
    EXPECT_TRUE(smoke.isEmitting());
}

}  // namespace
}  // namespace rb
