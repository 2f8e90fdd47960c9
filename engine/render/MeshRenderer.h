#pragma once
// Draws a mesh at its object's transform with its own list of materials: material i paints submesh
// i. A missing material repeats the last one; extra materials paint over the last submesh, so the
// last material is the one seen there. Every renderer owns its materials (copied with it), so a
// change to one renderer's colour never shows on another.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace rb {

class MeshRenderer final : public Component {
public:
    void Fields(FieldVisitor& v) override {
        v("_mesh", _mesh, Required{});
        v("_materials", _materials);
    }

    const std::shared_ptr<Mesh>& mesh() const { return _mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

    // The first material (made white if the list is empty).
    Material& material();
    Material& material(int index) { return _materials.at(static_cast<size_t>(index)); }
    const Material& material(int index) const { return _materials.at(static_cast<size_t>(index)); }
    std::vector<Material>& materials() { return _materials; }
    const std::vector<Material>& materials() const { return _materials; }
    int materialCount() const { return static_cast<int>(_materials.size()); }
    void SetMaterials(std::vector<Material> materials) { _materials = std::move(materials); }
    // The material that shows on a submesh (white when the list is empty).
    const Material& MaterialForSubmesh(int submesh) const;

private:
    friend class Renderer;
    void OnEnable() override;
    void OnDisable() override;

    std::shared_ptr<Mesh> _mesh;
    std::vector<Material> _materials;
    size_t _rendererSlot = 0;  // its place in the renderer's list while enabled
};

}  // namespace rb
