#include "game/player/states/ChooseWeaponState.h"

#include "game/player/PlayerAim.h"

namespace rb {

ChooseWeaponState::ChooseWeaponState(Player& player, PlayerHandsManager& playerHandsManager, PlayerAim& playerAim)
    : _player(player), _playerHandsManager(playerHandsManager), _playerAim(playerAim) {}

// From here on the aim follows the finger every frame.
void ChooseWeaponState::OnEnter() { _playerAim.SetEnabled(true); }

}  // namespace rb
