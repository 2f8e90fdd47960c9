/*
 * Gives meshes their identity and bounds, and builds six primitive shapes in code. Each shape
 * function fills a local Mesh through MeshBuilder: vertices first, then triangles that index them,
 * EndSubmesh to close the index range, and Changed last for the bounds. Box and quad are put
 * together from AddFace; sphere, capsule and the cylinder's side are rings swept by Revolve.
 * Primitive builds all six on its first call and hands out shared pointers to them.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

#include "engine/math/MathUtil.h"

namespace rb {

namespace {

// Atomic, so meshes constructed on different threads still get different ids.
std::atomic<uint64_t> gNextMeshId{1};

// The order must match the shapes array in Primitive, which pairs names and meshes by index.
constexpr std::array<std::string_view, 6> kPrimitiveNames{"box", "sphere", "cylinder", "capsule", "plane", "quad"};

// Builds one submesh at a time; winding is made consistent at the end from the vertex normals, so
// the shape code only has to say which corners belong together.
class MeshBuilder {
public:
    explicit MeshBuilder(Mesh& mesh) : _mesh(mesh) {}

    // The returned index counts from the start of the whole mesh, not of the current submesh.
    uint32_t Vertex(const Vector3& position, const Vector3& normal, const Vector2& uv) {
        _mesh.vertices.push_back({position, normal, uv});
        return static_cast<uint32_t>(_mesh.vertices.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const auto& va = _mesh.vertices[a];
        const auto& vb = _mesh.vertices[b];
        const auto& vc = _mesh.vertices[c];
        const Vector3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        // The cross product's length is twice the area, so this drops triangles whose doubled area
        // is below 1e-6. In a 24 by 16 sphere one triangle of each quad touching a pole goes,
        // leaving 768 - 48 = 720.
        if (glm::dot(face, face) < 1e-12f) return;  // collapsed at a pole: nothing to draw
        // Front faces wind clockwise as seen from outside in our left-handed space, which is a
        // right-hand-rule cross product along the outward normal.
        if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
        _mesh.indices.insert(_mesh.indices.end(), {a, b, c});
    }
    // Corners must follow the outline, as the split runs along a-c. Either direction will do,
    // because Triangle fixes the winding.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // Covers the indices added since the previous call. A 24-segment cylinder gets {0, 144} for
    // the side and {144, 144} for the caps.
    void EndSubmesh() {
        const uint32_t end = static_cast<uint32_t>(_mesh.indices.size());
        _mesh.submeshes.push_back({_submeshStart, end - _submeshStart});
        _submeshStart = end;
    }

private:
    Mesh& _mesh;
    // Starting at 0 assumes a mesh without indices; earlier ones would fall into the first
    // submesh.
    uint32_t _submeshStart = 0;
};

// A face of four corners around `centre`, spanning +-u and +-v.
void AddFace(MeshBuilder& b, const Vector3& centre, const Vector3& normal, const Vector3& u, const Vector3& v) {
    // u and v are half extents. The texture's v runs downwards, 0 at the +v edge and 1 at the -v
    // edge.
    const uint32_t p0 = b.Vertex(centre - u - v, normal, {0, 1});
    const uint32_t p1 = b.Vertex(centre - u + v, normal, {0, 0});
    const uint32_t p2 = b.Vertex(centre + u + v, normal, {1, 0});
    const uint32_t p3 = b.Vertex(centre + u - v, normal, {1, 1});
    b.Quad(p0, p1, p2, p3);
}

// Rings of a round body around Y: each ring is (height, radius, normal y, normal radial scale, v).
struct Ring {
    float y, radius, normalY, normalRadial, v;
};

}  // namespace

Mesh::Mesh() : _id(gNextMeshId++) {}

// The copy takes a fresh id, so the upload cache can't mistake it for the source. Bounds carry
// over because the geometry is equal, and the version starts again at 1.
Mesh::Mesh(const Mesh& other)
    : Asset(other), vertices(other.vertices), indices(other.indices), submeshes(other.submeshes), _id(gNextMeshId++),
      _boundsCenter(other._boundsCenter), _boundsRadius(other._boundsRadius) {}

// Keeps this mesh's own id; Changed raises the version to mark the new geometry.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    Asset::operator=(other);
    vertices = other.vertices;
    indices = other.indices;
    submeshes = other.submeshes;
    Changed();
    return *this;
}

void Mesh::Changed() {
    ++_version;
    if (vertices.empty()) {
        _boundsCenter = Vector3(0.0f);
        _boundsRadius = 0.0f;
        return;
    }
    Vector3 lo = vertices[0].position, hi = lo;
    for (const auto& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // The centre is the middle of the bounding box, but the radius reaches only to the furthest
    // vertex. For the default cylinder that is sqrt(0.25 + 1) = 1.118, tighter than the box's half
    // diagonal of 1.225.
    _boundsCenter = (lo + hi) * 0.5f;
    float radius2 = 0.0f;
    for (const auto& v : vertices) radius2 = std::max(radius2, math::SqrMagnitude(v.position - _boundsCenter));
    _boundsRadius = std::sqrt(radius2);
}

std::span<const std::string_view> Mesh::PrimitiveNames() { return kPrimitiveNames; }

std::shared_ptr<Mesh> Mesh::Primitive(std::string_view name) {
    // A static local is initialised once, even when several threads make the first call. Callers
    // share these meshes, so copy one before editing its geometry.
    static const std::array<std::shared_ptr<Mesh>, kPrimitiveNames.size()> primitives = [] {
        std::array<std::shared_ptr<Mesh>, kPrimitiveNames.size()> made;
        const std::array<Mesh, kPrimitiveNames.size()> shapes{Box(), Sphere(), Cylinder(), Capsule(), Plane(), Quad()};
        for (size_t i = 0; i < made.size(); ++i) {
            made[i] = std::make_shared<Mesh>(shapes[i]);
            made[i]->SetName(std::string(kPrimitiveNames[i]));
        }
        return made;
    }();
    for (size_t i = 0; i < kPrimitiveNames.size(); ++i)
        if (kPrimitiveNames[i] == name) return primitives[i];
    return nullptr;
}

Mesh Mesh::Box() {
    Mesh mesh;
    MeshBuilder b(mesh);
    const Vector3 axes[3] = {math::kRight, math::kUp, math::kForward};
    for (const Vector3& axis : axes) {
        for (float sign : {1.0f, -1.0f}) {
            const Vector3 n = axis * sign;
            // v must not be parallel to n, or the cross product below would be zero; the top and
            // bottom faces therefore use forward instead of up.
            const Vector3 v = std::abs(n.y) > 0.5f ? math::kForward : math::kUp;
            const Vector3 u = glm::cross(n, v);
            // Faces share no vertices, so each corner keeps its face's flat normal: 24 vertices
            // for 12 triangles.
            AddFace(b, n * 0.5f, n, u * 0.5f, v * 0.5f);
        }
    }
    b.EndSubmesh();
    mesh.Changed();
    return mesh;
}

namespace {

// A body of revolution around Y from rings listed top to bottom; the seam vertex is repeated so
// that uvs wrap cleanly.
void Revolve(MeshBuilder& b, std::span<const Ring> rings, int segments) {
    std::vector<uint32_t> rowStart;
    for (const Ring& ring : rings) {
        uint32_t start = 0;
        for (int j = 0; j <= segments; ++j) {
            const float theta = 2.0f * math::kPi * static_cast<float>(j) / static_cast<float>(segments);
            const float s = std::sin(theta), c = std::cos(theta);
            // Theta 0 lies on +Z and grows towards +X.
            const Vector3 p{ring.radius * s, ring.y, ring.radius * c};
            const Vector3 n = math::Normalized(Vector3{ring.normalRadial * s, ring.normalY, ring.normalRadial * c});
            const uint32_t index = b.Vertex(p, n, {static_cast<float>(j) / static_cast<float>(segments), ring.v});
            if (j == 0) start = index;
        }
        rowStart.push_back(start);
    }
    for (size_t i = 0; i + 1 < rowStart.size(); ++i)
        for (int j = 0; j < segments; ++j) {
            // Each row holds segments + 1 consecutive vertices, so a + 1 is the next one round,
            // and c and bb lie below d and a.
            const uint32_t a = rowStart[i] + static_cast<uint32_t>(j), d = a + 1;
            const uint32_t c = rowStart[i + 1] + static_cast<uint32_t>(j) + 1, bb = c - 1;
            b.Quad(a, bb, c, d);
        }
}

// Phi is measured down from +Y: 0 is the top pole, pi the bottom. The offset moves the ring but
// not its normal, which lets Capsule pull two halves apart. Needs at least one ring, since f
// divides by that count.
std::vector<Ring> SphereRings(int rings, float radius, float phiFrom, float phiTo, float yOffset, float vFrom,
                              float vTo) {
    std::vector<Ring> out;
    for (int i = 0; i <= rings; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(rings);
        const float phi = phiFrom + (phiTo - phiFrom) * f;
        out.push_back({std::cos(phi) * radius + yOffset, std::sin(phi) * radius, std::cos(phi), std::sin(phi),
                       vFrom + (vTo - vFrom) * f});
    }
    return out;
}

}  // namespace

Mesh Mesh::Sphere(int segments, int rings) {
    Mesh mesh;
    MeshBuilder b(mesh);
    const auto r = SphereRings(rings, 0.5f, 0.0f, math::kPi, 0.0f, 0.0f, 1.0f);
    Revolve(b, r, segments);
    b.EndSubmesh();
    mesh.Changed();
    return mesh;
}

Mesh Mesh::Cylinder(int segments) {
    Mesh mesh;
    MeshBuilder b(mesh);
    // Equal radii and purely radial normals make a straight wall shaded as round.
    const Ring side[2] = {{1.0f, 0.5f, 0.0f, 1.0f, 0.0f}, {-1.0f, 0.5f, 0.0f, 1.0f, 1.0f}};
    Revolve(b, side, segments);
    b.EndSubmesh();
    for (float sign : {1.0f, -1.0f}) {
        const Vector3 n{0, sign, 0};
        // Caps get their own vertices because their normals point along Y, which keeps the rim a
        // hard edge.
        const uint32_t centre = b.Vertex({0, sign, 0}, n, {0.5f, 0.5f});
        for (int j = 0; j < segments; ++j) {
            const float t0 = 2.0f * math::kPi * static_cast<float>(j) / static_cast<float>(segments);
            const float t1 = 2.0f * math::kPi * static_cast<float>(j + 1) / static_cast<float>(segments);
            const uint32_t p0 = b.Vertex({0.5f * std::sin(t0), sign, 0.5f * std::cos(t0)}, n,
                                         {0.5f + 0.5f * std::sin(t0), 0.5f + 0.5f * std::cos(t0)});
            const uint32_t p1 = b.Vertex({0.5f * std::sin(t1), sign, 0.5f * std::cos(t1)}, n,
                                         {0.5f + 0.5f * std::sin(t1), 0.5f + 0.5f * std::cos(t1)});
            b.Triangle(centre, p0, p1);
        }
    }
    b.EndSubmesh();
    mesh.Changed();
    return mesh;
}

Mesh Mesh::Capsule(int segments, int rings) {
    Mesh mesh;
    MeshBuilder b(mesh);
    auto all = SphereRings(rings, 0.5f, 0.0f, math::kPi * 0.5f, 0.5f, 0.0f, 0.25f);
    const auto bottom = SphereRings(rings, 0.5f, math::kPi * 0.5f, math::kPi, -0.5f, 0.75f, 1.0f);
    // No separate wall is built: Revolve joins the last top ring at y 0.5 to the first bottom ring
    // at y -0.5, and v runs from 0.25 to 0.75 across that band.
    all.insert(all.end(), bottom.begin(), bottom.end());
    Revolve(b, all, segments);
    b.EndSubmesh();
    mesh.Changed();
    return mesh;
}

Mesh Mesh::Plane(int cells) {
    Mesh mesh;
    MeshBuilder b(mesh);
    // Zero or negative counts become one cell, which also keeps the divisions by n valid.
    const int n = std::max(1, cells);
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const float u = static_cast<float>(j) / static_cast<float>(n), v = static_cast<float>(i) / static_cast<float>(n);
            b.Vertex({(u - 0.5f) * 10.0f, 0.0f, (v - 0.5f) * 10.0f}, math::kUp, {u, 1.0f - v});
        }
    // Vertices were added row by row, n + 1 to a row, so with 10 cells at(1, 0) is 11.
    const auto at = [n](int i, int j) { return static_cast<uint32_t>(i * (n + 1) + j); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) b.Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    b.EndSubmesh();
    mesh.Changed();
    return mesh;
}

Mesh Mesh::Quad() {
    Mesh mesh;
    MeshBuilder b(mesh);
    // Facing -Z with u along +X and v along +Y, a viewer looking along +Z sees uv (0,0) at the
    // upper left.
    AddFace(b, Vector3(0.0f), math::kBack, {0.5f, 0, 0}, {0, 0.5f, 0});
    b.EndSubmesh();
    mesh.Changed();
    return mesh;
}

}  // namespace rb
