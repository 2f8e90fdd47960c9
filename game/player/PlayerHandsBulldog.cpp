/*
 * Lowers the listed casings, then leaves the reload animation to the base class.
 */
#include "game/player/PlayerHandsBulldog.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"

namespace rb {

namespace {
const ComponentRegistration<PlayerHandsBulldog> kRegistration{"PlayerHandsBulldog"};
constexpr Vector3 kCasingDrop{0.0f, -1.0f, 0.0f};
}  // namespace

void PlayerHandsBulldog::Fields(FieldVisitor& v) {
    PlayerHands::Fields(v);
    v("_casings", _casings);
}

void PlayerHandsBulldog::PlayReload() {
    // Drops add up: a casing at local height 0 is at -3 after three reloads.
    for (const Ref<Transform>& casing : _casings)
        if (casing) casing->SetLocalPosition(casing->localPosition() + kCasingDrop);
    PlayerHands::PlayReload();
}

}  // namespace rb
