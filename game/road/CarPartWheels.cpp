#include "game/road/CarPartWheels.h"

#include "engine/core/ComponentRegistry.h"
#include "game/road/WheelMark.h"

namespace rb {

namespace {
const ComponentRegistration<CarPartWheels> kRegistration{"CarPartWheels"};
}

void CarPartWheels::Fields(FieldVisitor& v) {
    CarPart::Fields(v);
    v("_wheelMark", _wheelMark, Required{});  // the skid mark this wheel lays
}

// A wheel gone lays no mark, though the other wheels go on laying theirs.
void CarPartWheels::PlayFallOff() {
    CarPart::PlayFallOff();
    if (_wheelMark) _wheelMark->StopTrail();
}

}  // namespace rb
