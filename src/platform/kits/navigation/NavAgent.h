#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {
class TypeRegistry;
}

namespace navigation {

class NavigationSystem;

// Moves its object along the navigation mesh to a destination, on the
// ground, facing where it goes, and around other agents. The object's
// position is its feet. The world's NavigationSystem steps it in physics time.
class NavAgent : public engine::Component {
public:
    static void bind(engine::Binder<NavAgent>& binder);

    float speed = 4.0f;             // m/s
    float acceleration = 10.0f;     // m/s²
    float angularSpeed = 180.0f;    // deg/s
    float stoppingDistance = 0.0f;  // arrives this far from the destination
    float radius = 1.5f;
    float height = 6.0f;

    // False when the destination (or the agent) is off the mesh; the agent
    // then keeps what it was doing. While stopped it only remembers it.
    bool setDestination(const glm::vec3& target);
    void setSpeed(float metresPerSecond);
    // Holds still until resume(), whatever destinations come meanwhile.
    void stop();
    void resume();
    bool isStopped() const { return stopped_; }

    // Along the path; straight across without a mesh.
    float remainingDistance() const { return remaining_; }
    // Has a destination it has not reached yet.
    bool hasPath() const { return hasDestination_; }
    glm::vec3 velocity() const { return velocity_; }
    // The destination as taken onto the mesh.
    glm::vec3 destination() const { return destination_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class NavigationSystem;

    NavigationSystem* system_ = nullptr;
    int crowdIndex_ = -1;
    glm::vec3 destination_{0.0f};
    glm::vec3 velocity_{0.0f};
    // Where the system last put the object: any other move is the game's.
    glm::vec3 placedAt_{0.0f};
    // The crowd's position last written to the transform, and the move stamp
    // of the object (and its parents) right after.
    glm::vec3 writtenAt_{0.0f};
    std::uint64_t writtenStamp_ = 0;
    float remaining_ = 0.0f;
    bool hasDestination_ = false;
    bool stopped_ = false;
    // The end is in plain sight: braking is steered here, not by the crowd.
    bool finalApproach_ = false;
    glm::vec3 approachTo_{0.0f};
    bool offMeshWarned_ = false;
    // What the crowd was last told, to notice field changes.
    float appliedSpeed_ = -1.0f;
    float appliedAcceleration_ = -1.0f;
    float appliedRadius_ = -1.0f;
    float appliedHeight_ = -1.0f;
};

void registerNavAgent(engine::TypeRegistry& types);

}  // namespace navigation
