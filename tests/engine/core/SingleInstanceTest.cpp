// One instance per scene of a class: found from anywhere, gone with its scene, a second reported.
#include "engine/core/SingleInstance.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

// Registers itself in Awake, which has already run when AddComponent returns: the tests read the
// instance straight afterwards. There is no matching call to unregister.
class Joystick final : public Component {
protected:
    void Awake() override { SingleInstance<Joystick>::Register(*this); }
};
// The log message about a second instance shows this name, so the text expected below must change
// with it.
const ComponentRegistration<Joystick> kJoystick{"SingleInstanceTest.Joystick"};

TEST(SingleInstance, TheInstanceIsFoundUntilItIsDestroyed) {
    test::TestWorld world;
    EXPECT_EQ(SingleInstance<Joystick>::Get(), nullptr);
    auto& joystick = world.Create("Joystick").AddComponent<Joystick>();
    EXPECT_EQ(SingleInstance<Joystick>::Get(), &joystick);
    Destroy(joystick.gameObject());
    world.Frame();
    EXPECT_EQ(SingleInstance<Joystick>::Get(), nullptr);
}

TEST(SingleInstance, ASecondLiveInstanceIsReportedAndTheNewerServes) {
    // Declared before the world, so it is destroyed after it and still listens while the scene is
    // torn down.
    LogCapture log;
    test::TestWorld world;
    world.Create("First").AddComponent<Joystick>();
    auto& second = world.Create("Second").AddComponent<Joystick>();
    EXPECT_TRUE(log.Contains("a second SingleInstanceTest.Joystick in the scene, on 'Second' (the first is on 'First')"))
        << ::testing::PrintToString(log.Lines().size());
    EXPECT_EQ(SingleInstance<Joystick>::Get(), &second);
    // One that replaces a destroyed one is no second instance.
    log.Clear();
    DestroyImmediate(second.gameObject());
    // 'First' is still alive at this point, yet nothing may be reported: the instance that was
    // serving, 'Second', has been destroyed.
    world.Create("Third").AddComponent<Joystick>();
    EXPECT_EQ(log.Count("a second"), 0);
}

TEST(SingleInstance, ItIsClearedWithItsSceneAndNeverReadFromAnother) {
    test::TestWorld outer;
    auto& outerJoystick = outer.Create("Outer").AddComponent<Joystick>();
    {
        auto level = std::make_unique<test::TestWorld>();  // the current scene while it lives
        EXPECT_EQ(SingleInstance<Joystick>::Get(), nullptr) << "the outer scene's instance is not this scene's";
        auto& inner = level->Create("Inner").AddComponent<Joystick>();
        EXPECT_EQ(SingleInstance<Joystick>::Get(), &inner);
    }
    // The inner world ended with the block, which makes the outer scene current again. Its
    // instance was kept all along, not overwritten by the inner registration.
    EXPECT_EQ(SingleInstance<Joystick>::Get(), &outerJoystick);
}

}  // namespace
}  // namespace rb
