/*
 * Registers the part by name; its behaviour is all inherited from CarPart.
 */
#include "game/road/CarPartWheelMark.h"

#include "engine/core/ComponentRegistry.h"

namespace rb {

namespace {
const ComponentRegistration<CarPartWheelMark> kRegistration{"CarPartWheelMark"};
}

}  // namespace rb
