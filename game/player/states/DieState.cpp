/*
 * Ends the mission as lost on entry, passing false to EndMission.
 */
#include "game/player/states/DieState.h"

#include "game/player/Player.h"

namespace rb {

DieState::DieState(Player& player) : _player(player) {}

void DieState::OnEnter() { _player.EndMission(false); }

}  // namespace rb
