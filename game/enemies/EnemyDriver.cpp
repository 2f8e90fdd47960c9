/*
 * Gives the driver a state machine with a single state and no transitions, so nothing set up here
 * moves it out of driving.
 */
#include "game/enemies/EnemyDriver.h"

#include "engine/core/ComponentRegistry.h"
#include "game/core/StateMachine.h"
#include "game/enemies/states/EnemyDriveState.h"

namespace rb {

namespace {
const ComponentRegistration<EnemyDriver> kRegistration{"EnemyDriver"};
}

void EnemyDriver::SetStateMachine() {
    StateMachine& machine = NewStateMachine();
    machine.SetState(AddState(std::make_shared<EnemyDriveState>(*this, animatorRef())));
}

}  // namespace rb
