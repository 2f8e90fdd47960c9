/*
 * Registers the slot and exposes its tuned fields; IsBusy is left out, being state of the running
 * fight.
 */
#include "game/road/FightPosition.h"

#include "engine/core/ComponentRegistry.h"

namespace rb {

namespace {
const ComponentRegistration<FightPosition> kRegistration{"FightPosition"};
}

void FightPosition::Fields(FieldVisitor& v) {
    v("_ditchPoints", _ditchPoints);
    v("_rangeZ", _rangeZ);
    v("_rangeX", _rangeX);
}

}  // namespace rb
