/*
 * Checks the simplified versions of the built-in meshes by geometry alone, with no rendering. One
 * test walks the triangles of each round shape for winding, enclosed volume and bounds, and
 * confirms that flat shapes stay the same at lower detail. The other measures how far each sphere
 * detail sinks below the true surface and holds the choice made by on-screen size to a pixel
 * budget.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/render/Mesh.h"

namespace {

using engine::MeshDetail;
using engine::PrimitiveMesh;

// Meant for the two lower details only: whatever is not Medium is labelled coarse.
std::string describe(PrimitiveMesh mesh, MeshDetail detail) {
    return std::string(engine::nameOf(mesh)) + (detail == MeshDetail::Medium ? " medium" : " coarse");
}

// How far inside the sphere of radius 0.5 its mesh's faces reach.
float sphereGap(MeshDetail detail) {
    const engine::MeshData data = engine::makePrimitive(PrimitiveMesh::Sphere, detail);
    float gap = 0.0f;
    for (std::size_t i = 0; i < data.indices.size(); i += 3) {
        const glm::vec3 a = data.vertices[data.indices[i]].position;
        const glm::vec3 n = glm::normalize(glm::cross(data.vertices[data.indices[i + 1]].position - a,
                                                      data.vertices[data.indices[i + 2]].position - a));
        // The dot product is the distance of the face's plane from the centre, so 0.49 means a gap
        // of 0.01. With gap as the first argument, the NaN from a zero-area triangle is ignored.
        gap = std::max(gap, 0.5f - std::abs(glm::dot(n, a)));
    }
    return gap;
}

TEST(MeshDetail, LowerDetailsOfRoundMeshesWindOutwardCloseAndFitInsideTheFullOnes) {
    const float pi = glm::pi<float>();
    // Exact volumes for radius 0.5: the capsule is the sphere plus a cylinder of height 1, the
    // cylinder has height 2 and the cone height 1.
    const struct {
        PrimitiveMesh mesh;
        float volume;
    } cases[] = {
        {PrimitiveMesh::Sphere, pi / 6.0f},
        {PrimitiveMesh::Capsule, pi / 6.0f + pi * 0.25f},
        {PrimitiveMesh::Cylinder, pi * 0.5f},
        {PrimitiveMesh::Cone, pi / 12.0f},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(engine::hasLowerDetail(c.mesh));
        const engine::MeshData full = engine::makePrimitive(c.mesh);
        // Lowered after each detail, so Medium must have fewer indices than the full mesh and
        // Coarse fewer than Medium.
        std::size_t finer = full.indices.size();
        for (const MeshDetail detail : {MeshDetail::Medium, MeshDetail::Coarse}) {
            const std::string name = describe(c.mesh, detail);
            const engine::MeshData data = engine::makePrimitive(c.mesh, detail);
            EXPECT_LT(data.indices.size(), finer) << name << " has fewer triangles";
            finer = data.indices.size();
            float volume = 0.0f;
            int inward = 0;
            for (std::size_t i = 0; i < data.indices.size(); i += 3) {
                const auto& a = data.vertices[data.indices[i]];
                const auto& b = data.vertices[data.indices[i + 1]];
                const auto& d = data.vertices[data.indices[i + 2]];
                // Counts a triangle facing away from its summed vertex normals; <= also counts one
                // with no area.
                inward += glm::dot(glm::cross(b.position - a.position, d.position - a.position),
                                   a.normal + b.normal + d.normal) <= 0.0f;
                // Signed volume of the tetrahedron between the triangle and the origin. Over a
                // closed mesh wound outward these add up to the volume enclosed.
                volume += glm::dot(a.position, glm::cross(b.position, d.position)) / 6.0f;
            }
            EXPECT_EQ(inward, 0) << name << ": triangles wound against their normals";
            // Inscribed in the full shape; a missing face would lose far more.
            EXPECT_LT(volume, c.volume) << name;
            EXPECT_GT(volume, 0.8f * c.volume) << name << " is not closed";
            EXPECT_LE(data.boundsRadius, full.boundsRadius + 1e-5f) << name;
        }
    }
    for (const PrimitiveMesh flat : {PrimitiveMesh::Box, PrimitiveMesh::Plane}) {
        EXPECT_FALSE(engine::hasLowerDetail(flat));
        EXPECT_EQ(engine::makePrimitive(flat, MeshDetail::Coarse).indices, engine::makePrimitive(flat).indices);
    }
}

// A unit-wide sphere drawn `pixels` across: the detail picked for it may lie
// further inside than the full mesh by at most half a pixel.
TEST(MeshDetail, TheDetailPickedForASizeMovesTheSurfaceByUnderHalfAPixel) {
    const float full = sphereGap(MeshDetail::Full);
    bool lowerUsed = false;
    // Grows by 5% a step, so small sizes are sampled as densely, in proportion, as large ones.
    for (float pixels = 1.0f; pixels <= 400.0f; pixels *= 1.05f) {
        const MeshDetail detail = engine::detailFor(pixels);
        lowerUsed |= detail != MeshDetail::Full;
        // The sphere is one unit wide, so a gap times pixels is in pixels: 0.004 more at 100
        // pixels is 0.4 and passes.
        EXPECT_LT((sphereGap(detail) - full) * pixels, 0.5f) << pixels << " pixels";
    }
    // Without this, always picking the full mesh would pass the loop.
    EXPECT_TRUE(lowerUsed);
    EXPECT_EQ(engine::detailFor(1000.0f), MeshDetail::Full);
    EXPECT_EQ(engine::detailFor(1.0f), MeshDetail::Coarse);
}

}  // namespace
