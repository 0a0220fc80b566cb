/*
 * Builds the primitive shapes as vertices and indices in memory, and puts mesh data into GL
 * buffers for instanced drawing. makePrimitive() picks segment counts from the detail and lets one
 * shape function fill a MeshData through Builder, which settles each triangle's winding from its
 * normals. GpuMesh::upload() records the per-vertex attributes in a vertex array once.
 * bindInstances() must then point attributes 3 to 10 at instance data before drawInstanced(),
 * which draws with the vertex array left bound.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <cmath>
#include <cstddef>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {

// Indexed by PrimitiveMesh value, so the order must match the enum's.
constexpr std::array<std::string_view, kPrimitiveMeshCount> kMeshNames = {"box",      "sphere", "capsule",
                                                                          "cylinder", "cone",   "plane"};

// Appends to a MeshData it does not own. Indices have 16 bits, so one mesh can address at most
// 65536 vertices.
class Builder {
public:
    explicit Builder(MeshData& data) : data_(data) {}

    // Returns the new vertex's index. The normal may have any length but zero, as it is normalized
    // here.
    std::uint16_t vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        data_.vertices.push_back({p, glm::normalize(n), uv});
        return static_cast<std::uint16_t>(data_.vertices.size() - 1);
    }
    // Winds the triangle out of the surface (along its vertex normals) and
    // drops slivers such as those at a sphere's poles.
    void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
        const Vertex& va = data_.vertices[a];
        const Vertex& vb = data_.vertices[b];
        const Vertex& vc = data_.vertices[c];
        const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        // The length is twice the area. A tolerance is needed because sin(pi) in float is about
        // 1e-7 rather than 0, so the points of a pole row do not quite coincide.
        if (glm::length(face) < 1e-7f) return;
        // Swapping two corners reverses the winding, so callers may list corners either way round
        // and still get counter-clockwise triangles seen from outside.
        if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
        data_.indices.insert(data_.indices.end(), {a, b, c});
    }
    void quad(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d) {
        // Split along the diagonal a-c, so the corners must follow one another round the edge.
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // A grid of rows x (segments + 1) vertices from `at(row, segment)`.
    template <class At>
    void lathe(int rows, int segments, At at) {
        const auto first = static_cast<std::uint16_t>(data_.vertices.size());
        for (int r = 0; r < rows; ++r)
            for (int s = 0; s <= segments; ++s) {
                auto [p, n] = at(r, s);
                // The last segment repeats the first one's position with u = 1 instead of 0, so a
                // texture does not run backwards across the seam. v falls from 1 at row 0 to 0 at
                // the last row, which needs at least two rows.
                vertex(p, n, {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / (rows - 1)});
            }
        const int stride = segments + 1;
        for (int r = 0; r + 1 < rows; ++r)
            for (int s = 0; s < segments; ++s) {
                // With 16 segments the stride is 17: row 1, segment 2 is first + 19, and its quad
                // joins offsets 19, 36, 37 and 20.
                const auto i = static_cast<std::uint16_t>(first + r * stride + s);
                quad(i, static_cast<std::uint16_t>(i + stride), static_cast<std::uint16_t>(i + stride + 1),
                     static_cast<std::uint16_t>(i + 1));
            }
    }
    // A fan round a centre vertex. The rim gets vertices of its own, because sharing the side
    // wall's would blend the two normals and round off the edge.
    void disc(float y, float radius, const glm::vec3& normal, int segments) {
        const std::uint16_t centre = vertex({0, y, 0}, normal, {0.5f, 0.5f});
        const auto first = static_cast<std::uint16_t>(data_.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / segments;
            vertex({radius * std::cos(a), y, radius * std::sin(a)}, normal,
                   {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int s = 0; s < segments; ++s)
            triangle(centre, static_cast<std::uint16_t>(first + s), static_cast<std::uint16_t>(first + s + 1));
    }

private:
    MeshData& data_;
};

// A point at `angle` round the Y axis; the shapes also use it with radius 1 to make normals.
glm::vec3 ring(float angle, float radius, float y) { return {radius * std::cos(angle), y, radius * std::sin(angle)}; }

void box(Builder& b) {
    // Each face: its normal n and two edges u, v with cross(u, v) = n.
    const std::array<std::array<glm::vec3, 3>, 6> faces = {{
        {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)},
        {glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), glm::vec3(1, 0, 0)},
        {glm::vec3(0, -1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)},
        {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)},
        {glm::vec3(0, 0, -1), glm::vec3(0, 1, 0), glm::vec3(1, 0, 0)},
    }};
    // Four vertices for each face, 24 in all, since a corner shared by three faces would need
    // three normals. For the +X face c is (0.5, 0, 0), so the corners run from (0.5, -0.5, -0.5)
    // to (0.5, 0.5, 0.5).
    for (const auto& [n, u, v] : faces) {
        const glm::vec3 c = n * 0.5f;
        const auto a = b.vertex(c - 0.5f * u - 0.5f * v, n, {0, 0});
        const auto p = b.vertex(c + 0.5f * u - 0.5f * v, n, {1, 0});
        const auto q = b.vertex(c + 0.5f * u + 0.5f * v, n, {1, 1});
        const auto d = b.vertex(c - 0.5f * u + 0.5f * v, n, {0, 1});
        b.quad(a, p, q, d);
    }
}

// A sphere of radius 0.5 whose two halves are pulled apart by `stretch`
// (a capsule), with the equator doubled so the middle is a straight wall.
// Kept lean: a city holds dozens of these, and smooth normals hide the facets.
void roundBody(Builder& b, float stretch, int segments, int halfRows) {
    b.lathe(2 * (halfRows + 1), segments, [&](int r, int s) {
        const bool upper = r <= halfRows;
        // Rows halfRows and halfRows + 1 share a step, which doubles the equator. With halfRows =
        // 6 there are 14 rows, and rows 6 and 7 both get step 6, so theta = pi / 2. With no
        // stretch the two rows coincide and triangle() drops the quads between them.
        const int step = upper ? r : r - 1;
        const float theta = glm::pi<float>() * static_cast<float>(step) / (2 * halfRows);
        const float phi = glm::two_pi<float>() * static_cast<float>(s) / segments;
        const glm::vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        return std::pair{0.5f * n + glm::vec3(0, upper ? stretch : -stretch, 0), n};
    });
}

void cylinder(Builder& b, int segments) {
    // Two units high with radius 0.5, as tall as the capsule. The wall's normals are level.
    b.lathe(2, segments, [&](int r, int s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / segments;
        return std::pair{ring(a, 0.5f, r == 0 ? 1.0f : -1.0f), ring(a, 1.0f, 0.0f)};
    });
    b.disc(1.0f, 0.5f, {0, 1, 0}, segments);
    b.disc(-1.0f, 0.5f, {0, -1, 0}, segments);
}

void cone(Builder& b, int segments) {
    // The side leans by atan(radius / height); its normal leans up as much.
    const float lean = 0.5f;
    b.lathe(2, segments, [&](int r, int s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / segments;
        const glm::vec3 n = ring(a, 1.0f, lean);
        // The tip is a ring of radius 1e-4 rather than one point, with a vertex and a normal for
        // each segment, so the shading stays smooth round it. This puts the tip at y = 0.50005.
        return std::pair{r == 0 ? glm::vec3(0, 0.5f, 0) + 1e-4f * n : ring(a, 0.5f, -0.5f), n};
    });
    b.disc(-0.5f, 0.5f, {0, -1, 0}, segments);
}

void plane(Builder& b) {
    const glm::vec3 n{0, 1, 0};
    const auto a = b.vertex({-5, 0, -5}, n, {0, 0});
    const auto p = b.vertex({5, 0, -5}, n, {1, 0});
    const auto q = b.vertex({5, 0, 5}, n, {1, 1});
    const auto d = b.vertex({-5, 0, 5}, n, {0, 1});
    // In this order cross(p - a, q - a) points down, so triangle() turns both halves to face up.
    b.quad(a, p, q, d);
}
}  // namespace

std::optional<PrimitiveMesh> primitiveMeshNamed(std::string_view name) {
    // The match is exact, including case; an unknown name gives nullopt.
    for (std::size_t i = 0; i < kMeshNames.size(); ++i)
        if (kMeshNames[i] == name) return static_cast<PrimitiveMesh>(i);
    return std::nullopt;
}

std::string_view nameOf(PrimitiveMesh mesh) { return kMeshNames[static_cast<std::size_t>(mesh)]; }

// Box and plane have no segments, so each detail would give them the same mesh.
bool hasLowerDetail(PrimitiveMesh mesh) { return mesh != PrimitiveMesh::Box && mesh != PrimitiveMesh::Plane; }

// Where the surface of each lower detail lies off the full mesh's by under
// half a pixel.
MeshDetail detailFor(float pixels) {
    // The bounds belong to the finer side: exactly 12 is Medium and exactly 32 is Full.
    return pixels < 12.0f ? MeshDetail::Coarse : pixels < 32.0f ? MeshDetail::Medium : MeshDetail::Full;
}

MeshData makePrimitive(PrimitiveMesh mesh, MeshDetail detail) {
    MeshData data;
    Builder b(data);
    // Segments round and rows from pole to equator of the round bodies,
    // segments of cylinders and cones.
    struct Segments {
        int round, rows, lathe;
    };
    // Indexed by MeshDetail, from most segments to fewest. A full sphere has 14 rows of 17
    // vertices, 238 in all; a coarse one has 8 rows of 9, so 72.
    constexpr Segments kSegments[kMeshDetailCount] = {{16, 6, 24}, {12, 4, 16}, {8, 3, 12}};
    const Segments n = kSegments[static_cast<int>(detail)];
    switch (mesh) {
        case PrimitiveMesh::Box: box(b); break;
        case PrimitiveMesh::Sphere: roundBody(b, 0.0f, n.round, n.rows); break;
        case PrimitiveMesh::Capsule: roundBody(b, 0.5f, n.round, n.rows); break;
        case PrimitiveMesh::Cylinder: cylinder(b, n.lathe); break;
        case PrimitiveMesh::Cone: cone(b, n.lathe); break;
        case PrimitiveMesh::Plane: plane(b); break;
    }
    // Measured from the origin, about which the shapes are centred. For the box it is sqrt(0.75),
    // about 0.866; for the cylinder sqrt(1.25), about 1.118.
    for (const Vertex& v : data.vertices) data.boundsRadius = std::max(data.boundsRadius, glm::length(v.position));
    return data;
}

glm::vec3 halfExtents(PrimitiveMesh mesh) {
    // Worked out from the real vertices on the first call only, so it follows changes to the
    // shapes. The largest absolute coordinates are enough because the shapes sit about the origin;
    // the capsule gives (0.5, 1, 0.5).
    static const std::array<glm::vec3, kPrimitiveMeshCount> extents = [] {
        std::array<glm::vec3, kPrimitiveMeshCount> e{};
        for (int i = 0; i < kPrimitiveMeshCount; ++i)
            for (const Vertex& v : makePrimitive(static_cast<PrimitiveMesh>(i)).vertices)
                e[static_cast<std::size_t>(i)] = glm::max(e[static_cast<std::size_t>(i)], glm::abs(v.position));
        return e;
    }();
    return extents[static_cast<std::size_t>(mesh)];
}

namespace {

// Joints then weights, each stream packed: attributes 11 (as floats 0..63)
// and 12 read them.
void uploadSkin(gl::Buffer& buffer, const MeshData& data, const gl::ContextLife& life) {
    // The mesh's vertex array must be bound already, as the attribute calls below are recorded in
    // it.
    buffer = gl::makeBuffer(life);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
    const std::size_t jointBytes = data.joints.size() * sizeof(glm::u8vec4);
    const std::size_t weightBytes = data.weights.size() * sizeof(glm::vec4);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(jointBytes + weightBytes), nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(jointBytes), data.joints.data());
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(jointBytes), static_cast<GLsizeiptr>(weightBytes),
                    data.weights.data());
    glEnableVertexAttribArray(11);
    // GL_FALSE keeps joint numbers whole: joint 7 reaches the shader as 7.0, not 7 / 255.
    glVertexAttribPointer(11, 4, GL_UNSIGNED_BYTE, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(12);
    // The weights begin where the joints end. With 100 vertices the joints take 400 bytes, so this
    // offset is 400; stride 0 means tightly packed.
    glVertexAttribPointer(12, 4, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(jointBytes));
}

// Colours then emission, each stream packed: attributes 13 and 14.
void uploadColors(gl::Buffer& buffer, const MeshData& data, const gl::ContextLife& life) {
    // Like uploadSkin(), this needs the mesh's vertex array bound. Attribute 14 is enabled along
    // with 13, so the emission stream must have an entry for each vertex as well.
    buffer = gl::makeBuffer(life);
    glBindBuffer(GL_ARRAY_BUFFER, buffer.get());
    const std::size_t colorBytes = data.colors.size() * sizeof(glm::vec4);
    const std::size_t emissionBytes = data.emission.size() * sizeof(glm::vec3);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colorBytes + emissionBytes), nullptr, GL_STATIC_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(colorBytes), data.colors.data());
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(colorBytes), static_cast<GLsizeiptr>(emissionBytes),
                    data.emission.data());
    glEnableVertexAttribArray(13);
    glVertexAttribPointer(13, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(14);
    glVertexAttribPointer(14, 3, GL_FLOAT, GL_FALSE, 0, reinterpret_cast<const void*>(colorBytes));
}

}  // namespace

GpuMesh GpuMesh::upload(const MeshData& data, const gl::ContextLife& life) {
    GpuMesh mesh;
    mesh.vertexArray_ = gl::makeVertexArray(life);
    mesh.vertices_ = gl::makeBuffer(life);
    mesh.indices_ = gl::makeBuffer(life);
    mesh.indexCount_ = static_cast<GLsizei>(data.indices.size());
    mesh.boundsRadius_ = data.boundsRadius;

    // Bound before the rest, because the vertex array remembers the index buffer and the attribute
    // layout set while it is bound.
    glBindVertexArray(mesh.vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices_.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    // Without skin or colours these attributes stay disabled, and the shader reads GL's constant
    // attribute values for them.
    if (!data.joints.empty()) uploadSkin(mesh.skin_, data, life);
    if (!data.colors.empty()) uploadColors(mesh.colors_, data, life);
    for (GLuint a = 3; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        // Divisor 1 moves these on once per instance instead of once per vertex. Their pointers
        // are left to bindInstances(), as the instance buffer changes between draws.
        glVertexAttribDivisor(a, 1);
    }
    // Unbinding keeps a later index buffer binding from replacing this mesh's own.
    glBindVertexArray(0);
    return mesh;
}

void GpuMesh::bindInstances(GLuint instanceBuffer, std::size_t firstInstance) const {
    glBindVertexArray(vertexArray_.get());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    // The first instance is chosen by shifting the pointers, as GL 3.3 and ES 3.0 have no draw
    // call with a base instance. If InstanceData is 128 bytes, instance 3 starts at 384 and its
    // colour, column 7, at 384 + 112 = 496.
    const std::size_t base = firstInstance * sizeof(InstanceData);
    // Eight vec4 columns: model (4), normal matrix (3), colour.
    for (GLuint i = 0; i < 8; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + i * sizeof(glm::vec4)));
}

void GpuMesh::drawInstanced(GLsizei instanceCount) const {
    // The null pointer means offset 0 in the index buffer held by the bound vertex array, so
    // bindInstances() on this same mesh must come first.
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr, instanceCount);
}

}  // namespace engine
