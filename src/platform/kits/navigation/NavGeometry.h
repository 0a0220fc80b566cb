#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace navigation {

// World-space triangles that a navigation mesh is built from. Front faces
// wind clockwise seen from outside, as the world is left-handed: the top of
// a floor winds clockwise seen from above. Only up-facing fronts are walkable.
struct NavGeometry {
    std::vector<glm::vec3> vertices;
    // Three per triangle, into `vertices`.
    std::vector<int> indices;

    void addBox(const glm::vec3& center, const glm::vec3& halfExtents,
                const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // Each point goes through `toWorld`; a mirroring matrix flips the winding
    // back so that fronts stay fronts. False (and nothing added) when an
    // index is out of range or the count is not a multiple of three.
    bool addTriangles(std::span<const glm::vec3> points, std::span<const int> triangleIndices,
                      const glm::mat4& toWorld = glm::mat4(1.0f));
    void append(const NavGeometry& other);

    std::size_t triangleCount() const { return indices.size() / 3; }
    bool empty() const { return indices.empty(); }
};

}  // namespace navigation
