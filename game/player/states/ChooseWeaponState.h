#pragma once
// Before the run: the player picks weapons in the shop while the aim wakes up.
#include "game/core/IState.h"

namespace rb {

class Player;
class PlayerHandsManager;
class PlayerAim;

class ChooseWeaponState final : public IState {
public:
    ChooseWeaponState(Player& player, PlayerHandsManager& playerHandsManager, PlayerAim& playerAim);

    void Tick() override {}
    void OnEnter() override;
    void OnExit() override {}

private:
    Player& _player;
    PlayerHandsManager& _playerHandsManager;
    PlayerAim& _playerAim;
};

}  // namespace rb
