#pragma once
// The player waits while the hands put one weapon away and raise the next.
#include "game/core/IState.h"

namespace rb {

class Player;

class SwitchWeaponState final : public IState {
public:
    // Takes the player like the other states and needs nothing of it.
    explicit SwitchWeaponState(Player&) {}

    void Tick() override {}
    void OnEnter() override {}
    void OnExit() override {}
};

}  // namespace rb
