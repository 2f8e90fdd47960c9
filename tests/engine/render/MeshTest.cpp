/*
 * Checks the built-in meshes as data: which way their triangles face, how submeshes divide the
 * indices, their sizes, and how they are shared and copied. The first test walks over the list of
 * primitive names, so a new primitive is covered as soon as it is listed there. The size test has
 * its own table and needs a row added by hand.
 */
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"

namespace rb {
namespace {

TEST(Mesh, PrimitiveTrianglesFaceOutwards) {
    for (std::string_view name : Mesh::PrimitiveNames()) {
        const auto mesh = Mesh::Primitive(name);
        ASSERT_NE(mesh, nullptr) << name;
        ASSERT_FALSE(mesh->indices.empty()) << name;
        // The plane and the quad are flat. The line from their centre to a triangle lies in the
        // surface, so its dot product with the face would be 0 and the outward check below could
        // not pass.
        const bool closed = name != "plane" && name != "quad";
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            const MeshVertex& a = mesh->vertices[mesh->indices[i]];
            const MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
            const MeshVertex& c = mesh->vertices[mesh->indices[i + 2]];
            // Clockwise seen from outside in a left-handed space: the right-hand cross points out.
            const Vector3 face = glm::cross(b.position - a.position, c.position - a.position);
            // The winding has to agree with the stored normals, or lighting and face culling would
            // take different sides as the front.
            ASSERT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << name << " triangle " << i / 3;
            if (closed) {
                const Vector3 centroid = (a.position + b.position + c.position) / 3.0f;
                ASSERT_GT(glm::dot(face, centroid - mesh->boundsCenter()), 0.0f) << name << " triangle " << i / 3;
            }
        }
        // Counts the indices claimed so far. Each submesh must start where the last one ended and
        // the total must reach the end, so no triangle is left out or drawn twice.
        uint32_t covered = 0;
        for (const Submesh& s : mesh->submeshes) {
            EXPECT_EQ(s.firstIndex, covered) << name << ": submeshes follow each other";
            covered += s.indexCount;
        }
        EXPECT_EQ(covered, mesh->indices.size()) << name;
    }
}

TEST(Mesh, PrimitivesHaveTheirUnitSizes) {
    struct Case {
        std::string_view name;
        Vector3 extent;  // half size along each axis
        int submeshes;
    };
    for (auto [name, extent, submeshes] :
         {Case{"box", {0.5f, 0.5f, 0.5f}, 1}, Case{"sphere", {0.5f, 0.5f, 0.5f}, 1}, Case{"cylinder", {0.5f, 1.0f, 0.5f}, 2},
          Case{"capsule", {0.5f, 1.0f, 0.5f}, 1}, Case{"plane", {5.0f, 0.0f, 5.0f}, 1}, Case{"quad", {0.5f, 0.5f, 0.0f}, 1}}) {
        const auto mesh = Mesh::Primitive(name);
        // Gathers the largest distance from zero on each axis. A mesh shifted off the origin would
        // therefore measure too large on one of them.
        Vector3 hi(-1e9f);
        for (const MeshVertex& v : mesh->vertices) hi = glm::max(hi, glm::abs(v.position));
        EXPECT_NEAR(glm::distance(hi, extent), 0.0f, 1e-4f) << name;
        EXPECT_EQ(mesh->submeshCount(), submeshes) << name;
        EXPECT_NEAR(glm::length(mesh->boundsCenter()), 0.0f, 1e-4f) << name;
    }
    EXPECT_NEAR(Mesh::Primitive("quad")->vertices[0].normal.z, -1.0f, 1e-6f) << "a quad faces a camera looking along +Z";
    EXPECT_NEAR(Mesh::Primitive("plane")->vertices[0].normal.y, 1.0f, 1e-6f);
}

TEST(Mesh, PrimitivesByNameAreSharedAndOtherNamesFindNothing) {
    // Compares the pointers: asking twice gives the same mesh object, not two equal ones.
    EXPECT_EQ(Mesh::Primitive("box"), Mesh::Primitive("box"));
    EXPECT_EQ(Mesh::Primitive("box")->name(), "box");
    EXPECT_EQ(Mesh::Primitive("Box"), nullptr);
    EXPECT_EQ(Mesh::Primitive("teapot"), nullptr);
}

TEST(Mesh, ACopyIsANewMeshToTheRenderer) {
    const Mesh box = Mesh::Box();
    Mesh copy = box;
    EXPECT_NE(copy.id(), box.id());
    const uint32_t version = copy.version();
    copy.vertices[0].position *= 3.0f;
    // Writing to the vertices changes plain data only. After such an edit this call raises the
    // version and brings the bounds up to date.
    copy.Changed();
    EXPECT_GT(copy.version(), version);
    EXPECT_GT(copy.boundsRadius(), box.boundsRadius());
}

}  // namespace
}  // namespace rb
