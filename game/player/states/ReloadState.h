#pragma once
// The weapon reloads by itself; the hands show it.
#include "game/core/IState.h"

namespace rb {

class Player;
class PlayerHandsManager;

class ReloadState final : public IState {
public:
    ReloadState(Player& player, PlayerHandsManager& playerHandsManager);

    void Tick() override {}
    void OnEnter() override;
    void OnExit() override {}

private:
    Player& _player;
    PlayerHandsManager& _playerHandsManager;
};

}  // namespace rb
