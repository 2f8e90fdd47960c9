#pragma once
// Riding without firing: the hands shake with the car.
#include "game/core/IState.h"

namespace rb {

class Player;
class PlayerHandsManager;

class IdleInCarState final : public IState {
public:
    IdleInCarState(Player& player, PlayerHandsManager& playerHandsManager);

    void Tick() override {}
    void OnEnter() override;
    void OnExit() override;

private:
    Player& _player;
    PlayerHandsManager& _playerHandsManager;
};

}  // namespace rb
