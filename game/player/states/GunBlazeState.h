#pragma once
// Firing while the finger is down: a shot each time the weapon is ready and the crosshair rests on
// something that can be hurt.
#include "game/core/IState.h"

namespace rb {

class Player;
class PlayerHandsManager;
class PlayerAim;

class GunBlazeState final : public IState {
public:
    GunBlazeState(Player& player, PlayerHandsManager& playerHandsManager, PlayerAim& playerAim);

    void Tick() override;
    void OnEnter() override;
    void OnExit() override;

private:
    Player& _player;
    PlayerHandsManager& _playerHandsManager;
    PlayerAim& _playerAim;
    // A burst runs from the first shot on a target until the crosshair leaves it or firing ends.
    bool _isStartedShoot = false;
};

}  // namespace rb
