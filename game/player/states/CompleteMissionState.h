#pragma once
// Every wave is clear: the player has won the level.
#include "game/core/IState.h"

namespace rb {

class Player;
class PlayerHandsManager;

class CompleteMissionState final : public IState {
public:
    CompleteMissionState(Player& player, PlayerHandsManager& playerHandsManager);

    void Tick() override {}
    void OnEnter() override;
    void OnExit() override {}

private:
    Player& _player;
    PlayerHandsManager& _playerHandsManager;
};

}  // namespace rb
