#pragma once
// The player is dead: the level hears it once and the hands go down.
#include "game/core/IState.h"

namespace rb {

class Player;

class DieState final : public IState {
public:
    explicit DieState(Player& player);

    void Tick() override {}
    void OnEnter() override;
    void OnExit() override {}

private:
    Player& _player;
};

}  // namespace rb
