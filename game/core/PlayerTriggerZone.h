#pragma once
// A trigger volume that tells when the player comes in and goes out. One player at a time: while
// it is occupied, other player colliders entering are not heard.
#include "engine/core/Component.h"
#include "engine/event/Event.h"

namespace rb {

class Player;

class PlayerTriggerZone final : public Component {
public:
    Event<Player&> OnEnter;
    Event<Player&> OnExit;

    // The zone stops hearing the player (an occupant that leaves meanwhile is not heard leaving).
    void Disable();
    // The zone hears the player again, as empty: an occupant from before is forgotten.
    void Enable();

    bool isOccupied() const { return _isOccupied; }
    bool isDisabled() const { return _isDisabled; }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    bool _isOccupied = false;
    bool _isDisabled = false;
};

}  // namespace rb
