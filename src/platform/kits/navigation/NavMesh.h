#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "kits/navigation/NavGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace navigation {

// A walkable surface built with Recast from plain triangles, queried with
// Detour. Positions are world positions; the mesh lies on the tops of floors
// (within one cell height above them).
class NavMesh {
public:
    // Defaults suit giant characters: wide, tall, and able to step over kerbs.
    struct Settings {
        float agentRadius = 1.5f;
        float agentHeight = 6.0f;
        float maxClimb = 1.0f;
        float maxSlopeDegrees = 45.0f;
        float cellSize = 0.4f;
        float cellHeight = 0.2f;
    };

    struct RayHit {
        bool hit = false;
        // Where the ray leaves the mesh, or its end when it does not.
        glm::vec3 position{0.0f};
        // The wall's outward normal (horizontal) when it hit one.
        glm::vec3 normal{0.0f};
    };

    // nullptr with the reason in `whyNot` when nothing walkable comes out.
    static std::unique_ptr<NavMesh> build(const NavGeometry& geometry, const Settings& settings,
                                          std::string& whyNot);
    // From the packed tile that tileData() gave; nullptr with the reason in
    // `whyNot` when Detour does not take it.
    static std::unique_ptr<NavMesh> fromTileData(std::span<const unsigned char> data, const Settings& settings,
                                                 std::string& whyNot);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const Settings& settings() const { return settings_; }
    int polygonCount() const;
    // The packed Detour tile, for writing to a file.
    std::span<const unsigned char> tileData() const;
    // Half size of the box searched around a position for the mesh below it.
    glm::vec3 searchExtents() const;

    // Corners from `start` to `end`, both taken onto the mesh. When `end`
    // cannot be reached the corners stop at the reachable point closest to
    // it. Empty when either point is off the mesh.
    std::vector<glm::vec3> findPath(const glm::vec3& start, const glm::vec3& end) const;
    // The same into `corners`, keeping its storage; false when empty.
    bool findPath(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners) const;
    std::optional<glm::vec3> nearestPoint(const glm::vec3& position) const;
    std::optional<glm::vec3> nearestPoint(const glm::vec3& position, const glm::vec3& halfExtents) const;
    // Walks along the mesh from `start` toward `end` (seen from above) and
    // stops at the first edge of the mesh. No hit when `start` is off it.
    RayHit raycast(const glm::vec3& start, const glm::vec3& end) const;

    // For the crowd, which steers on this mesh.
    dtNavMesh& detourMesh() const { return *mesh_; }
    dtNavMeshQuery& detourQuery() const { return *query_; }

private:
    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const;
    };
    struct Scratch;

    explicit NavMesh(const Settings& settings);
    // Takes `data` (from dtAlloc) in all cases.
    static std::unique_ptr<NavMesh> fromOwnedTile(unsigned char* data, int size, const Settings& settings,
                                                  std::string& whyNot);

    Settings settings_;
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    // Query buffers, kept so that repeated queries do not allocate.
    std::unique_ptr<Scratch> scratch_;
};

}  // namespace navigation
