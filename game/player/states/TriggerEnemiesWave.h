#pragma once
// Asks the level's waves for the next one; with none left every wave is clear.
#include "game/core/IState.h"

namespace rb {

class Player;

class TriggerEnemiesWave final : public IState {
public:
    explicit TriggerEnemiesWave(Player& player);

    void Tick() override {}
    void OnEnter() override;
    void OnExit() override {}

private:
    Player& _player;
};

}  // namespace rb
