// The combat content loads clean, and copies of its components keep their editor-set fields.
#include <gtest/gtest.h>

#include "game/combat/ExplodeObject.h"
#include "game/combat/ExplosiveBullet.h"
#include "game/combat/TrailParticle.h"
#include "tests/game/combat/CombatFixture.h"

namespace rb {
namespace {

using CombatContentTest = test::CombatTest;

TEST_F(CombatContentTest, EveryCombatTemplateLoadsWithoutErrors) {
    for (const char* name : {"combat_rifle_bullet", "combat_shell", "combat_hit_effect", "combat_explosion_effect",
                             "combat_bullet_pool", "combat_crate", "combat_barrel", "combat_helmet",
                             "combat_soldier"}) {
        ContentErrors errors;
        EXPECT_NE(library.LoadTemplate(name, errors), nullptr) << name;
        EXPECT_TRUE(errors.empty()) << name << ": " << errors.ToString();
    }
}

TEST_F(CombatContentTest, ACopiedPropOrShellKeepsItsTunedFields) {
    GameObject& original = world.scene.CreateTemplate("Barrel");
    auto& barrel = original.AddComponent<ExplodeObject>();
    test::SetValue(barrel, "_hitPoints", 3);
    test::SetValue(barrel, "_damage", 7);
    test::SetValue(barrel, "_radius", 2.5f);
    GameObject& copy = world.scene.Instantiate(original);
    auto* copied = copy.GetComponent<ExplodeObject>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->CurrentHitPoints(), 3);

    GameObject& shell = Place("combat_shell");
    auto* explosive = shell.GetComponent<ExplosiveBullet>();
    ASSERT_NE(explosive, nullptr);
    EXPECT_FLOAT_EQ(explosive->radius(), 3.5f);
    EXPECT_NE(explosive->trailParticle.Get(), nullptr);
    EXPECT_EQ(explosive->trailParticle.Get(), shell.transform().Find("Smoke")->gameObject().GetComponent<TrailParticle>())
        << "remapped into the copy";
}

}  // namespace
}  // namespace rb
