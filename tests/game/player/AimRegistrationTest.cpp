/*
 * Checks how the weapon, aim, camera and HUD components appear to content, through the component
 * registry and the field lists each one reports. The first test finds each component by name,
 * creates one and compares the fields it visits with a fixed list. The second sets fields on a
 * template, instantiates it and reads the values back from the copy through another visitor.
 * Renaming, adding or reordering a listed field therefore needs a matching change here.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "game/combat/MiniGunRotator.h"
#include "game/combat/MiniGunWeapon.h"
#include "game/combat/Weapon.h"
#include "game/hud/CrossHair.h"
#include "game/hud/DamageCross.h"
#include "game/player/CameraManager.h"
#include "game/player/DragInput.h"
#include "game/player/JoystickInput.h"
#include "game/player/PlayerAim.h"
#include "game/player/TouchInputView.h"
#include "tests/game/core/FieldWiring.h"
#include "tests/support/TestWorld.h"

namespace rb {
namespace {

// Names are kept in visiting order, and the comparison below is between vectors, so the order of
// the fields counts as well as their spelling.
struct FieldNames final : FieldVisitor {
    std::vector<std::string> names;
    void Visit(std::string_view name, void*, const FieldType&, const FieldOptions&) override {
        names.emplace_back(name);
    }
};

// Content places the weapons, the aim and its HUD by these names and fields, and Instantiate copies
// only what the lists name.
TEST(AimRegistration, EveryComponentIsPlaceableByItsNameWithItsEditorFields) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* name;
        std::type_index type;
        Names fields;
    };
    // MiniGunWeapon is expected to list the five fields of Weapon first, in the same order, and
    // then its own two. A subclass that visited only its own fields would fail on the missing
    // names.
    const Case cases[] = {
        {"DragInput", typeid(DragInput), {"_percentScreenToAutoMove", "_autoMoveDelta"}},
        {"JoystickInput", typeid(JoystickInput), {"_maxTouchShift", "_parentCanvas", "_floatingJoystick"}},
        {"TouchInputView", typeid(TouchInputView), {"_touchPad", "_touchCircle"}},
        {"PlayerAim", typeid(PlayerAim),
         {"_aimSpeed", "_glueDistance", "_aimDistance", "_aimTarget", "_bodyToRotate", "_checkLayer", "_crosshair",
          "_damageCross", "_upMax", "_downMax", "_rightMax", "_leftMax"}},
        {"CameraManager", typeid(CameraManager), {"_missionCamera", "_selectWeaponCamera", "_victoryCamera"}},
        {"CrossHair", typeid(CrossHair),
         {"_shiftAmount", "_shiftTime", "_leftPetal", "_rightPetal", "_upPetal", "_downPetal", "AimPoint"}},
        {"DamageCross", typeid(DamageCross), {"_images", "_headShotColor", "_fadeTimer", "_transparentColor"}},
        {"Weapon", typeid(Weapon), {"_bulletSpawnPoint", "_muzzleFlash", "_handsTransform", "_bulletData", "_pool"}},
        {"MiniGunWeapon", typeid(MiniGunWeapon),
         {"_bulletSpawnPoint", "_muzzleFlash", "_handsTransform", "_bulletData", "_pool", "_transforms", "_particles"}},
        {"MiniGunRotator", typeid(MiniGunRotator), {"_transformForRotation"}},
    };
    for (const Case& c : cases) {
        const auto* entry = ComponentRegistry::Instance().Find(c.name);
        // This has to be an ASSERT because the entry is dereferenced next; an unknown name ends
        // the test and the cases after it are not tried.
        ASSERT_NE(entry, nullptr) << c.name;
        // Finding the name is not enough, as it could be registered for another class.
        EXPECT_EQ(entry->type, c.type) << c.name;
        FieldNames names;
        entry->create()->Fields(names);
        EXPECT_EQ(names.names, c.fields) << c.name;
    }
}

TEST(AimRegistration, ACopiedAimKeepsItsTuning) {
    test::TestWorld world;
    GameObject& source = world.scene.CreateTemplate("Player");
    GameObject& target = world.scene.CreateGameObject("AimTarget", &source.transform());
    auto& aim = source.AddComponent<PlayerAim>();
    test::SetValue(aim, "_aimSpeed", 0.4f);
    test::SetValue(aim, "_upMax", 7.0f);
    // The target is a child of the template itself, which lets the last check tell a reference
    // moved to the copy from one that was merely duplicated.
    test::SetRef(aim, "_aimTarget", target.transform());
    auto& drag = source.AddComponent<DragInput>();
    test::SetValue(drag, "_autoMoveDelta", 2.5f);

    GameObject& copy = world.scene.Instantiate(source);
    // One reader serves both components because the names it looks for do not overlap. A field
    // that is not visited keeps its zero or null and fails the checks below. The casts require the
    // three tuning fields to be floats, while the reference is read through the field type's
    // getRef.
    struct Reader final : FieldVisitor {
        float aimSpeed = 0, upMax = 0, autoMoveDelta = 0;
        Object* aimTarget = nullptr;
        void Visit(std::string_view n, void* f, const FieldType& t, const FieldOptions&) override {
            if (n == "_aimSpeed") aimSpeed = *static_cast<float*>(f);
            if (n == "_upMax") upMax = *static_cast<float*>(f);
            if (n == "_autoMoveDelta") autoMoveDelta = *static_cast<float*>(f);
            if (n == "_aimTarget") aimTarget = t.getRef(f);
        }
    } read;
    copy.GetComponent<PlayerAim>()->Fields(read);
    copy.GetComponent<DragInput>()->Fields(read);
    EXPECT_FLOAT_EQ(read.aimSpeed, 0.4f);
    EXPECT_FLOAT_EQ(read.upMax, 7.0f);
    EXPECT_FLOAT_EQ(read.autoMoveDelta, 2.5f);
    // A plain pointer copy would still lead to the template's AimTarget; instantiation has to
    // redirect it to the child of the same name under the copy.
    EXPECT_EQ(read.aimTarget, copy.transform().Find("AimTarget")) << "the copy aims with its own target";
}

}  // namespace
}  // namespace rb
