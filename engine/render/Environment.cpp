/*
 * Registers the Environment component by name and keeps it listed with the scene's Renderer from
 * OnEnable until OnDisable.
 */
#include "engine/render/Environment.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace rb {

namespace {
const ComponentRegistration<Environment> kRegistration{"Environment"};
}  // namespace

void Environment::OnEnable() { scene().System<Renderer>().Add(*this); }
void Environment::OnDisable() { scene().System<Renderer>().Remove(*this); }

}  // namespace rb
