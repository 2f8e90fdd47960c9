/*
 * Passes start and stop calls on to a car's wheel marks; it keeps no record of which are running,
 * so a repeated call reaches each mark again.
 */
#include "game/road/WheelMarksList.h"

#include "engine/core/ComponentRegistry.h"
#include "game/road/WheelMark.h"

namespace rb {

namespace {
const ComponentRegistration<WheelMarksList> kRegistration{"WheelMarksList"};
}

void WheelMarksList::Fields(FieldVisitor& v) { v("_wheelMarks", _wheelMarks); }

void WheelMarksList::PlayTrails() {
    for (const Ref<WheelMark>& mark : _wheelMarks)
        if (mark) mark->PlayTrails();
}

void WheelMarksList::StopTrails() {
    for (const Ref<WheelMark>& mark : _wheelMarks)
        if (mark) mark->StopTrail();
}

}  // namespace rb
