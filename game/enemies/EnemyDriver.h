#pragma once
// A road car's driver: a soldier that only drives. It never aims, fires, flinches, cheers or is
// removed; its death still goes limp and is what makes its car lose control.
#include "game/enemies/Enemy.h"

namespace rb {

class EnemyDriver final : public Enemy {
public:
    using Enemy::SetStateMachine;

protected:
    void SetStateMachine() override;
};

}  // namespace rb
