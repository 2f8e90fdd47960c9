#include "game/player/states/IdleInCarState.h"

#include "game/player/PlayerHandsManager.h"

namespace rb {

IdleInCarState::IdleInCarState(Player& player, PlayerHandsManager& playerHandsManager)
    : _player(player), _playerHandsManager(playerHandsManager) {}

void IdleInCarState::OnEnter() { _playerHandsManager.PlayIdleShake(); }
// The hands are steady again as soon as the player fires, reloads or switches.
void IdleInCarState::OnExit() { _playerHandsManager.StopIdleShake(); }

}  // namespace rb
