#include "game/core/PlayerTriggerZone.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/render/AnimationEvents.h"
#include "game/player/Player.h"

namespace rb {

namespace {
const ComponentRegistration<PlayerTriggerZone> kRegistration{"PlayerTriggerZone"};
// Level content reaches these through clip events of the object's animator.
const AnimationEventMethod<PlayerTriggerZone> kEnableEvent{"Enable", &PlayerTriggerZone::Enable};
const AnimationEventMethod<PlayerTriggerZone> kDisableEvent{"Disable", &PlayerTriggerZone::Disable};

// Only a collider on the player's own object counts (not the body zones on its children).
Player* PlayerOf(Collider& collider) { return collider.gameObject().GetComponent<Player>(); }
}  // namespace

void PlayerTriggerZone::Disable() { _isDisabled = true; }

void PlayerTriggerZone::Enable() {
    _isOccupied = false;
    _isDisabled = false;
}

void PlayerTriggerZone::OnTriggerEnter(Collider& other) {
    if (_isDisabled || _isOccupied) return;
    Player* player = PlayerOf(other);
    if (!player) return;
    _isOccupied = true;
    OnEnter.Raise(*player);
}

// Leaving does not ask whether the zone was occupied: whoever goes out frees it.
void PlayerTriggerZone::OnTriggerExit(Collider& other) {
    if (_isDisabled) return;
    Player* player = PlayerOf(other);
    if (!player) return;
    _isOccupied = false;
    OnExit.Raise(*player);
}

}  // namespace rb
