#pragma once

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Component;
class GameObject;
class Transform;

// Where a collider or body sits in the world, with the scale its shape takes.
struct PhysicsPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// The pose of `offset` (in the transform's local space) with the
// transform's world rotation and lossy world scale.
PhysicsPose worldPose(const Transform& transform, const glm::vec3& offset);

// Changes whenever the game moves `object` or any ancestor below `stop`
// (exclusive), reparenting included: physics tells game moves from its own
// by comparing stamps.
std::uint64_t moveStamp(const GameObject& object, const GameObject* stop = nullptr);

// Equal, or both not a number: change checks must not fire every step on a
// NaN that a content file or game code put into a field.
bool sameValue(float a, float b);
bool sameValue(const glm::vec3& a, const glm::vec3& b);
// Equal within float noise (a scale read back from a rotated matrix).
bool nearlyEqual(const glm::vec3& a, const glm::vec3& b);

// Changes when `object` or an ancestor is reparented (ids of the chain).
std::uint64_t lineage(const GameObject& object);

// "Physics: [Root/Child] <Type> <message>" as an error in the world's log.
void physicsError(const Component& component, std::string_view message);

}  // namespace engine
