// A car's parts in a steady frame allocate nothing: wheels spinning, skid marks laid on a moving
// road, smoke, and hits on the body passed on to the car.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/road/CarPartsFixture.h"
#include "tests/support/AllocationCount.h"

namespace rb {
namespace {

// The road running past the cars, and a stream of hits on each car's body.
class Traffic final : public Component {
public:
    GameObject* road = nullptr;
    std::vector<CarPart*> bodies;
    int frame = 0;

    void Update() override {
        ++frame;
        road->transform().SetPosition({0.0f, -0.5f, -0.2f * static_cast<float>(frame % 500)});
        for (CarPart* body : bodies) body->TakeDamage(1, BulletType::MachineGun);
    }
};

using CarPartsTest = test::CarPartsTest;

TEST_F(CarPartsTest, ASteadyFrameOfSpinningWheelsAndSkidMarksAllocatesNothing) {
    GameObject& road = Road();
    auto& traffic = world.Create("Traffic").AddComponent<Traffic>();
    traffic.road = &road;
    for (int i = 0; i < 4; ++i) {
        test::PartsCar& car = Car({-9.0f + 6.0f * static_cast<float>(i), 0.0f, 0.0f}, 1000000);
        car.wheelRotate->Init();
        car.wheelMarks->PlayTrails();
        traffic.bodies.push_back(&car.Part("Body"));
    }

    world.RunFrames(240);  // every trail ring and smoke pool has met its peak
    std::vector<std::string> allocating;
    for (int i = 0; i < 300; ++i) {
        const uint64_t n = test::AllocationsDuring([&] { world.Frame(); });
        if (n > 0) allocating.push_back("frame " + std::to_string(i) + ": " + std::to_string(n));
    }
    EXPECT_TRUE(allocating.empty()) << testing::PrintToString(allocating);
}

}  // namespace
}  // namespace rb
