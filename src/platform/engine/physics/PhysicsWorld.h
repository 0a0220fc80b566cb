#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/RayHit.h"
#include "engine/physics/TriggerContacts.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace engine {

class Collider;
class GameObject;
class PairFilter;
class Rigidbody;

// The world's rigid-body simulation (one Bullet world). Each fixed step:
// game moves of transforms are pushed into Bullet, Bullet takes exactly one
// step, dynamic bodies are written back to their transforms, then trigger
// contacts that began or ended are reported to the components of both
// objects. Colliders and bodies join in onEnable and leave in onDisable.
class PhysicsWorld final : public WorldSystem {
public:
    // For kits that add Bullet actions of their own (the vehicle).
    btDiscreteDynamicsWorld& bulletWorld() { return *dynamics_; }
    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();
    // Contact pairs held in Bullet's preallocated pools; more still work.
    static constexpr int kContactPoolSize = 256;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void fixedStep(double dt) override;
    void sceneUnloading() override;

    glm::vec3 gravity() const { return gravity_; }
    void setGravity(const glm::vec3& gravity);

    // Whether objects on layers a and b (0..31) collide and touch triggers.
    void setLayerCollision(int a, int b, bool collide);
    bool layerCollision(int a, int b) const { return layers_.collides(a, b); }

    // Queries see every change made so far, game moves included. A layer
    // mask has bit n set to look at layer n.
    std::optional<RayHit> raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kUnlimited,
                                  std::uint32_t layerMask = kAllLayers, bool includeTriggers = false);
    // `ignore`: colliders on that object and below it are looked past (a
    // character probing from inside its own capsule).
    std::optional<RayHit> sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                     float maxDistance = kUnlimited, std::uint32_t layerMask = kAllLayers,
                                     const GameObject* ignore = nullptr);
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, std::uint32_t layerMask = kAllLayers,
                                         bool includeTriggers = false);

    std::uint64_t stepCount() const { return steps_; }
    // Collision objects inside Bullet (bodies and lone colliders).
    int bulletObjectCount() const;
    // Trigger pairs touching as of the last step.
    std::size_t triggerContactCount() const { return contacts_.size(); }

private:
    friend class Collider;
    friend class Rigidbody;

    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);

    // Brings Bullet up to date with the components and the game's moves.
    void sync();
    // `moved`: a transform may have changed since the last sync;
    // `reparented`: the hierarchy may have.
    void syncCollider(Collider& collider, bool moved, bool reparented);
    void syncBodyFields(Rigidbody& body, bool moved);
    void pushBody(Rigidbody& body);
    void place(Collider& collider);
    void unplace(Collider& collider);
    void rebuildBody(Rigidbody& body);
    void applyBodyFields(Rigidbody& body);
    void writeBack();
    void collectTriggers();
    void deliver(Collider& self, Collider& other, bool began);
    Rigidbody* findBody(const Collider& collider) const;
    // Re-enters the object's proxy with filter bits for its current layer.
    void refreshProxy(btCollisionObject& object);
    void wakeTouching(const btCollisionObject& object);
    bool checkQuery(const glm::vec3& origin, const glm::vec3& direction, float& maxDistance, const char* what);

    World& world_;
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
    LayerMatrix layers_;
    // Declared before the Bullet world, which holds on to them, so that
    // they are destroyed after it.
    std::unique_ptr<PairFilter> filter_;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics_;

    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    TriggerContacts contacts_;
    std::vector<TriggerContacts::Change> changes_;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t steps_ = 0;
    bool findBodies_ = false;
    bool refilter_ = false;
    bool wakeAll_ = false;
    bool unloading_ = false;
    // The world's move and hierarchy versions as the last sync saw them.
    std::uint64_t syncedMoves_ = 0;
    std::uint64_t syncedHierarchy_ = 0;
};

// The world's PhysicsWorld, added on first use.
PhysicsWorld& ensurePhysics(World& world);

}  // namespace engine
