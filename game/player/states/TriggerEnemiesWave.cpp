/*
 * Asks the player for the next wave once per entry, so re-entering asks again.
 */
#include "game/player/states/TriggerEnemiesWave.h"

#include "game/player/Player.h"

namespace rb {

TriggerEnemiesWave::TriggerEnemiesWave(Player& player) : _player(player) {}

void TriggerEnemiesWave::OnEnter() { _player.TriggerNextEnemiesWave(); }

}  // namespace rb
