/*
 * Guards the link between component names used in content and the C++ types behind them. One test
 * looks each name up in the registry and compares the type; the other copies a template to show
 * that a registered component comes through Instantiate.
 */
#include <gtest/gtest.h>

#include <typeindex>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "game/core/DamageTakerViewable.h"
#include "game/core/HitUI.h"
#include "game/core/KillVolume.h"
#include "game/core/VibrationHandler.h"
#include "game/hud/EmissionChangeView.h"
#include "game/hud/HitPointsView.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

// Content places components by these names, and Instantiate copies only registered ones.
TEST(Registration, EveryComponentIsPlaceableByItsName) {
    struct Case {
        const char* name;
        std::type_index type;
    };
    const Case cases[] = {
        {"DamageTaker", typeid(DamageTaker)},     {"DamageTakerViewable", typeid(DamageTakerViewable)},
        {"HitUI", typeid(HitUI)},                 {"KillVolume", typeid(KillVolume)},
        {"VibrationHandler", typeid(VibrationHandler)}, {"HitPointsView", typeid(HitPointsView)},
        {"EmissionChangeView", typeid(EmissionChangeView)},
    };
    for (const Case& c : cases) {
        const auto* entry = ComponentRegistry::Instance().Find(c.name);
        // Stops the test at a missing name, since the next line reads through the pointer. The
        // type check then catches a name that is registered for a different class.
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_EQ(entry->type, c.type) << c.name;
    }
}

TEST(Registration, AKillVolumeSurvivesBeingCopied) {
    test::TestWorld world;
    GameObject& pit = world.scene.CreateTemplate("Pit");
    pit.AddComponent<KillVolume>();
    // The copy has to get its KillVolume from the registry; an unregistered component would be
    // missing from it.
    GameObject& copy = world.scene.Instantiate(pit);
    EXPECT_NE(copy.GetComponent<KillVolume>(), nullptr);
}

}  // namespace
}  // namespace rb
