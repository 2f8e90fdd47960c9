/*
 * Calls the hands' PlayReload once on entry; nothing here refills the clip or times the reload.
 */
#include "game/player/states/ReloadState.h"

#include "game/player/PlayerHandsManager.h"

namespace rb {

ReloadState::ReloadState(Player& player, PlayerHandsManager& playerHandsManager)
    : _player(player), _playerHandsManager(playerHandsManager) {}

void ReloadState::OnEnter() { _playerHandsManager.PlayReload(); }

}  // namespace rb
