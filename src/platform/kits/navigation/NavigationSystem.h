#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "kits/navigation/NavGeometry.h"
#include "kits/navigation/NavMesh.h"

class dtCrowd;

namespace navigation {

class NavAgent;

// Takes each scene's navigation mesh at the first agent's use (once per
// scene name in a run) from its bake beside the scene file, or builds it when
// there is none or the bake was made from other static colliders; and moves the agents in the fixed steps, with a
// crowd that keeps them apart. A scene with nothing walkable makes agents
// steer straight at their destinations, after one warning.
class NavigationSystem final : public engine::WorldSystem {
public:
    using GeometrySource = std::function<NavGeometry(engine::World&)>;

    explicit NavigationSystem(engine::World& world, NavMesh::Settings settings = {});
    ~NavigationSystem() override;
    NavigationSystem(const NavigationSystem&) = delete;
    NavigationSystem& operator=(const NavigationSystem&) = delete;

    const NavMesh::Settings& settings() const { return settings_; }
    // Forgets every mesh built so far.
    void setSettings(const NavMesh::Settings& settings);
    // Where a scene's triangles come from unless code sets them; the static
    // colliders (collectStaticGeometry) by default.
    void setGeometrySource(GeometrySource source);
    // The active scene's mesh from these triangles instead, built now.
    // False when nothing in them is walkable.
    bool setGeometry(const NavGeometry& geometry);
    // The active scene's mesh, built or taken from the cache; nullptr when
    // nothing is walkable.
    const NavMesh* navMesh();
    // How many meshes were built (or found empty) in this run; bakes read
    // are not counted.
    int buildCount() const { return buildCount_; }
    // The active scene's triangles as the mesh is made from them.
    NavGeometry sceneGeometry();

    void fixedStep(double dt) override;
    void sceneUnloading() override;

private:
    friend class NavAgent;
    struct CrowdDeleter {
        void operator()(dtCrowd* crowd) const;
    };

    void attach(NavAgent& agent);
    void detach(NavAgent& agent);
    bool requestDestination(NavAgent& agent, const glm::vec3& target);
    void halt(NavAgent& agent);
    void proceed(NavAgent& agent);

    void resolveMesh();
    void storeMesh(const NavGeometry& geometry);
    bool loadBake(const NavGeometry& geometry);
    void keep(std::unique_ptr<NavMesh> mesh);
    void dropCrowd();
    bool ensureCrowd();
    void syncAgents();
    void place(NavAgent& agent);
    void requestMove(NavAgent& agent);
    void steerFinalApproach(NavAgent& agent, float dt);
    void readBack(NavAgent& agent, float dt);
    void steerStraight(NavAgent& agent, float dt);
    void arrive(NavAgent& agent);
    void face(NavAgent& agent, float dt) const;
    float corridorLength(int crowdIndex, int& cornerCount);

    engine::World& world_;
    NavMesh::Settings settings_;
    GeometrySource source_;
    // By scene name; an empty entry is a scene with nothing walkable.
    std::map<std::string, std::unique_ptr<NavMesh>, std::less<>> cache_;
    NavMesh* mesh_ = nullptr;
    bool meshResolved_ = false;
    int buildCount_ = 0;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
    int crowdCapacity_ = 0;
    float crowdRadius_ = 0.0f;
    std::vector<NavAgent*> agents_;
    std::vector<glm::vec3> pathScratch_;
    std::array<float, 256 * 3> cornerScratch_{};
};

// The world's navigation system, added on first use (registering NavAgent
// if the game has not).
NavigationSystem& ensureNavigation(engine::World& world);

}  // namespace navigation
