#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Reflection.h"
#include "engine/render/GlObjects.h"

namespace engine {

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Cone, Plane };
inline constexpr int kPrimitiveMeshCount = 6;

std::optional<PrimitiveMesh> primitiveMeshNamed(std::string_view name);
std::string_view nameOf(PrimitiveMesh mesh);

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

// Triangles wind so that cross(b - a, c - a) points out of the surface, which
// in our left-handed world is clockwise on screen when seen from outside.
// Sizes: box 1, sphere diameter 1, capsule and cylinder 2 high and 1 wide,
// cone 1 high and 1 wide, plane 10 x 10 facing +Y; all centred on the origin.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint16_t> indices;
    float boundsRadius = 0.0f;  // of a sphere about the origin
    // Skinned meshes only, one per vertex: four joint indices and their
    // weights (attributes 11 and 12).
    std::vector<glm::u8vec4> joints;
    std::vector<glm::vec4> weights;
    // Vertex-coloured meshes only: base colour and emission per vertex
    // (attributes 13 and 14).
    std::vector<glm::vec4> colors;
    std::vector<glm::vec3> emission;
};

// Round meshes with fewer segments, for things drawn small enough that
// their surface moves by under half a pixel; boxes and planes stay as they are.
enum class MeshDetail { Full, Medium, Coarse };
inline constexpr int kMeshDetailCount = 3;
MeshData makePrimitive(PrimitiveMesh mesh, MeshDetail detail = MeshDetail::Full);
// Whether the mesh has fewer segments below full detail.
bool hasLowerDetail(PrimitiveMesh mesh);
// The detail of a round mesh drawn `pixels` across.
MeshDetail detailFor(float pixels);
// Half the mesh's size along each axis.
glm::vec3 halfExtents(PrimitiveMesh mesh);

// Per-instance data behind attributes 3..10 (see ShaderSources.cpp).
struct InstanceData {
    glm::mat4 model;
    glm::vec4 normal[3];  // normal[0].w: receives shadows
    glm::vec4 color;
};

// A mesh in GL buffers. Its vertex array reads instances from the buffer
// passed to bindInstances().
class GpuMesh {
public:
    static GpuMesh upload(const MeshData& data, const gl::ContextLife& life);

    // Binds the vertex array and points the instance attributes at
    // `firstInstance` of `instanceBuffer`.
    void bindInstances(GLuint instanceBuffer, std::size_t firstInstance) const;
    void drawInstanced(GLsizei instanceCount) const;
    float boundsRadius() const { return boundsRadius_; }

private:
    gl::VertexArray vertexArray_;
    gl::Buffer vertices_;
    gl::Buffer skin_;
    gl::Buffer colors_;
    gl::Buffer indices_;
    GLsizei indexCount_ = 0;
    float boundsRadius_ = 0.0f;
};

template <>
struct FieldTraits<PrimitiveMesh> {
    static void read(PrimitiveMesh& out, const Json& v, FieldContext& ctx);
    static void write(PrimitiveMesh value, Json& out);
    static std::string typeName(const TypeRegistry& types);
};

}  // namespace engine
