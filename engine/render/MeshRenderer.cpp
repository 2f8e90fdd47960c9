/*
 * Puts a mesh renderer on the Renderer's list while it is enabled, and picks the material each
 * submesh shows from a list that may be shorter or longer than the submesh count.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"

namespace rb {

namespace {
const ComponentRegistration<MeshRenderer> kRegistration{"MeshRenderer"};
const Material kWhite{};
}  // namespace

Material& MeshRenderer::material() {
    if (_materials.empty()) _materials.emplace_back();
    return _materials.front();
}

const Material& MeshRenderer::MaterialForSubmesh(int submesh) const {
    if (_materials.empty()) return kWhite;
    const int last = static_cast<int>(_materials.size()) - 1;
    const int submeshes = _mesh ? _mesh->submeshCount() : 1;
    // With 2 submeshes and 4 materials, submesh 1 gets material 3.
    if (submesh >= submeshes - 1) return _materials[static_cast<size_t>(last)];
    return _materials[static_cast<size_t>(std::min(submesh, last))];
}

void MeshRenderer::OnEnable() { scene().System<Renderer>().Add(*this); }
void MeshRenderer::OnDisable() { scene().System<Renderer>().Remove(*this); }

}  // namespace rb
