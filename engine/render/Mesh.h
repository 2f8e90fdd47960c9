#pragma once
// Triangle geometry shared by renderers: positions, normals and uvs with index ranges (submeshes),
// each drawn with the renderer's material of the same number. The primitives are made in code.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace rb {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

struct Submesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class Mesh final : public Asset {
public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    // The shared primitive of that name ("box", "sphere", "cylinder", "capsule", "plane", "quad"),
    // or null for any other name. Each is made once and shared by every caller.
    static std::shared_ptr<Mesh> Primitive(std::string_view name);
    static std::span<const std::string_view> PrimitiveNames();

    // Unit shapes centred on the origin: a 1x1x1 box; a sphere of diameter 1; a cylinder of
    // diameter 1 and height 2 along Y (submesh 0 the side, 1 the caps); a capsule of diameter 1 and
    // height 2 along Y; a 10x10 plane facing +Y; a 1x1 quad facing -Z (seen from a camera looking +Z).
    static Mesh Box();
    static Mesh Sphere(int segments = 24, int rings = 16);
    static Mesh Cylinder(int segments = 24);
    static Mesh Capsule(int segments = 24, int rings = 8);
    static Mesh Plane(int cells = 10);
    static Mesh Quad();

    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<Submesh> submeshes;

    // Call after changing the geometry: recomputes the bounds and tells the renderer to upload again.
    void Changed();

    Vector3 boundsCenter() const { return _boundsCenter; }
    float boundsRadius() const { return _boundsRadius; }
    int submeshCount() const { return static_cast<int>(submeshes.size()); }
    uint32_t triangleCount(int submesh) const { return submeshes[static_cast<size_t>(submesh)].indexCount / 3; }
    // Unique per mesh object (copies get their own), for the renderer's upload cache.
    uint64_t id() const { return _id; }
    uint32_t version() const { return _version; }

private:
    uint64_t _id;
    uint32_t _version = 1;
    Vector3 _boundsCenter{0.0f};
    float _boundsRadius = 0.0f;
};

}  // namespace rb
