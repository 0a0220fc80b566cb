/*
 * Appends triangles to one shared vertex and index list, from boxes, indexed meshes or another
 * geometry. Each method takes the vertex count before it appends as the base for its new indices,
 * so triangles added earlier stay valid. Winding is kept facing outward, because the mesh build
 * tells floors from ceilings by it.
 */
#include "kits/navigation/NavGeometry.h"

#include <array>

namespace navigation {

void NavGeometry::addBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation) {
    const std::array<glm::vec3, 3> axes{rotation * glm::vec3(halfExtents.x, 0.0f, 0.0f),
                                        rotation * glm::vec3(0.0f, halfExtents.y, 0.0f),
                                        rotation * glm::vec3(0.0f, 0.0f, halfExtents.z)};
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            // u x v points out of the face, so (-u-v, u-v, u+v) winds as a front.
            const glm::vec3 n = axes[axis] * sign;
            glm::vec3 u = axes[(axis + 1) % 3];
            glm::vec3 v = axes[(axis + 2) % 3];
            // Swapping u and v turns u x v around together with n: the +x face has y x z = +x, the
            // -x face z x y = -x.
            if (sign < 0.0f) std::swap(u, v);
            const int base = static_cast<int>(vertices.size());
            vertices.push_back(center + n - u - v);
            vertices.push_back(center + n + u - v);
            vertices.push_back(center + n + u + v);
            vertices.push_back(center + n - u + v);
            for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
        }
    }
}

bool NavGeometry::addTriangles(std::span<const glm::vec3> points, std::span<const int> triangleIndices,
                               const glm::mat4& toWorld) {
    if (triangleIndices.size() % 3 != 0) return false;
    // The indices are checked before the first append, so a refusal leaves the geometry as it was.
    for (int i : triangleIndices)
        if (i < 0 || static_cast<std::size_t>(i) >= points.size()) return false;
    const int base = static_cast<int>(vertices.size());
    for (const glm::vec3& p : points) vertices.push_back(glm::vec3(toWorld * glm::vec4(p, 1.0f)));
    // A scale of (-1, 1, 1) has determinant -1; triangle (0, 1, 2) is then stored as (0, 2, 1).
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
    for (std::size_t t = 0; t < triangleIndices.size(); t += 3) {
        indices.push_back(base + triangleIndices[t]);
        indices.push_back(base + triangleIndices[mirrored ? t + 2 : t + 1]);
        indices.push_back(base + triangleIndices[mirrored ? t + 1 : t + 2]);
    }
    return true;
}

void NavGeometry::append(const NavGeometry& other) {
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (int i : other.indices) indices.push_back(base + i);
}

}  // namespace navigation
