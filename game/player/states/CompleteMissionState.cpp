/*
 * Ends the mission as won through the player at the moment the state is entered.
 */
#include "game/player/states/CompleteMissionState.h"

#include "game/player/Player.h"

namespace rb {

CompleteMissionState::CompleteMissionState(Player& player, PlayerHandsManager& playerHandsManager)
    : _player(player), _playerHandsManager(playerHandsManager) {}

void CompleteMissionState::OnEnter() { _player.EndMission(true); }

}  // namespace rb
