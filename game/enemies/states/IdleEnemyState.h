#pragma once
// A soldier riding in its car before it is sent into the fight: nothing to do until activated.
#include "game/core/IState.h"

namespace rb {

class IdleEnemyState final : public IState {
public:
    void Tick() override {}
    void OnEnter() override {}
    void OnExit() override {}
};

}  // namespace rb
