// The combat content loads clean, and copies of its components keep their editor-set fields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/combat/ExplodeObject.h"
#include "game/combat/ExplosiveBullet.h"
#include "game/combat/TrailParticle.h"
#include "tests/game/combat/CombatFixture.h"
#include "tests/game/core/ContentFaults.h"

namespace rb {
namespace {

using CombatContentTest = test::CombatTest;

TEST_F(CombatContentTest, EveryCombatTemplateLoadsWithoutErrors) {
    for (const char* name : {"combat_rifle_bullet", "combat_shell", "combat_hit_effect", "combat_explosion_effect",
                             "combat_bullet_pool", "combat_crate", "combat_barrel", "combat_helmet",
                             "combat_soldier"}) {
        // A fresh collector for each template keeps one template's errors from being blamed on the
        // next.
        ContentErrors errors;
        EXPECT_NE(library.LoadTemplate(name, errors), nullptr) << name;
        EXPECT_TRUE(errors.empty()) << name << ": " << errors.ToString();
    }
}

TEST_F(CombatContentTest, ACopiedPropOrShellKeepsItsTunedFields) {
    GameObject& original = world.scene.CreateTemplate("Barrel");
    auto& barrel = original.AddComponent<ExplodeObject>();
    // SetValue reaches the component's fields by name, standing in for values tuned in content.
    // The 3 differs from the single hit point of a new prop, so a copy that fell back to defaults
    // would be noticed.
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
    // The trail reference has to point at the Smoke child of this very instance. If it kept
    // pointing into the template, each placed shell would drive the template's trail and show none
    // of its own.
    EXPECT_EQ(explosive->trailParticle.Get(), shell.transform().Find("Smoke")->gameObject().GetComponent<TrailParticle>())
        << "remapped into the copy";
}

// Shapes the weapons and the pool rely on, reported at load with the file and the field.
TEST(CombatContentChecks, FaultyShapesAreLoadErrorsNamingFileAndField) {
    // A minigun template with the given barrel and flash lists (of ids among b0, b1, f0, f1).
    auto minigun = [](const std::string& barrels, const std::string& flashes) {
        // The raw string is broken open where the two lists go, and each argument is pasted in as
        // JSON text. An empty argument therefore gives an empty array, while the children stay the
        // same, so the lists alone decide whether the template is right.
        return R"({"name": "Gun", "components": [{"type": "MiniGunWeapon", "_muzzleFlash": {"id": "flash"},
                   "_transforms": [)" + barrels + R"(], "_particles": [)" + flashes + R"(]}],
                   "children": [{"name": "Flash", "id": "flash", "components": [{"type": "ParticleSystem"}]},
                                {"name": "B0", "id": "b0"}, {"name": "B1", "id": "b1"},
                                {"name": "F0", "id": "f0", "components": [{"type": "ParticleSystem"}]},
                                {"name": "F1", "id": "f1", "components": [{"type": "ParticleSystem"}]}]})";
    };
    auto pool = [](const std::string& bullets, const std::string& effects) {
        // Entries are pasted in as asset references. Their position in the list matters, since it
        // becomes the index at the end of the error's path.
        return R"({"name": "Pool", "components": [{"type": "BulletPool", "_allBulletSettings": [)" + bullets +
               R"(], "_allHitParticle": [)" + effects + R"(]}]})";
    };
    // A weapon's settings with that projectile and timing.
    auto settings = [](const char* bullet, float flyTime, float shootLength, float speed) {
        // std::to_string writes floats with six decimals, such as 0.500000, which is still a valid
        // JSON number.
        return std::string(R"({"type": "BulletData", "Template": {"template": ")") + bullet + R"("}, "Type": "Rifle",
                   "FlyTime": )" + std::to_string(flyTime) + R"(, "ShootLength": )" + std::to_string(shootLength) +
               R"(, "Speed": )" + std::to_string(speed) + "}";
    };
    struct Case {
        const char* name;
        test::WrittenFile file;
        const char* path;     // "" when the content is right
        const char* message;  // a part of the error's text
    };
    // Duplicates are reported at the later entry, and the message names the first: HitEnemy at 0
    // and 2 gives a path ending in /2. In the timing rows a tracer needs 100 / 150 = 0.667 s to
    // cover its range, so a flight time of 0.5 fails and 0.7 passes. The shell row has the same
    // 0.5 but no error, so the check depends on the kind of projectile and not on the numbers
    // alone.
    const Case cases[] = {
        {"barrels and flashes of the minigun pair up", {"templates/gun.json", minigun(R"({"id": "b0"}, {"id": "b1"})", R"({"id": "f0"})")},
         "/components/0/_particles", "must have as many entries as _transforms (2), has 1"},
        {"a minigun has barrels", {"templates/gun.json", minigun("", "")}, "/components/0/_transforms",
         "must not be empty"},
        {"a right minigun", {"templates/gun.json", minigun(R"({"id": "b0"}, {"id": "b1"})", R"({"id": "f0"}, {"id": "f1"})")},
         "", ""},
        {"one pool per weapon type", {"templates/pool.json", pool(R"({"asset": "aim_Rifle"}, {"asset": "combat_Rifle"})", "")},
         "/components/0/_allBulletSettings/1", "the Type Rifle is already entry 0"},
        {"one pool per hit-effect kind",
         {"templates/pool.json",
          pool(R"({"asset": "combat_Rifle"})", R"({"asset": "combat_HitEnemy"}, {"asset": "combat_Explosion"}, {"asset": "combat_HitEnemy"})")},
         "/components/0/_allHitParticle/2", "the Type HitEnemy is already entry 0"},
        {"a rifle's tracer must land before its flight time runs out",
         {"assets/slow_Rifle.json", settings("combat_rifle_bullet", 0.5f, 100.0f, 150.0f)}, "/FlyTime",
         "does not outlast a tracer's flight over ShootLength 100 at Speed 150"},
        {"a rifle with time to spare", {"assets/slow_Rifle.json", settings("combat_rifle_bullet", 0.7f, 100.0f, 150.0f)}, "", ""},
        {"a shell is pushed, not flown: its flight time is free",
         {"assets/slow_Rifle.json", settings("combat_shell", 0.5f, 100.0f, 150.0f)}, "", ""},
    };
    for (const Case& c : cases) {
        // Each case writes and loads just its own file, so every error returned belongs to that
        // file.
        const std::vector<ContentError> errors = test::ErrorsInWrittenFiles({c.file});
        // An empty path marks a right shape. These rows sit beside the faulty ones to show that
        // the check does not reject valid content as well.
        if (std::string(c.path).empty()) {
            EXPECT_TRUE(errors.empty()) << c.name << ": " << (errors.empty() ? "" : errors[0].ToString());
            // Skips the checks below, which demand one error.
            continue;
        }
        // Exactly one error: a single fault must not set off follow-up reports. It is an ASSERT
        // because the lines below read errors[0], and a failure here also ends the remaining
        // cases.
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_EQ(errors[0].file, c.file.relative) << c.name;
        EXPECT_EQ(errors[0].path, c.path) << c.name;
        // Matches a part of the text, so wording around it may change, but the counts, names and
        // numbers it quotes may not.
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << c.name << ": " << errors[0].message;
    }
}

}  // namespace
}  // namespace rb
