/*
 * Registers the Light component by name and lists it with the scene's Renderer between OnEnable
 * and OnDisable.
 */
#include "engine/render/Light.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace rb {

namespace {
const ComponentRegistration<Light> kRegistration{"Light"};
}  // namespace

void Light::OnEnable() { scene().System<Renderer>().Add(*this); }
void Light::OnDisable() { scene().System<Renderer>().Remove(*this); }

}  // namespace rb
