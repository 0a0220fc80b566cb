#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsHandle.h"

class btCompoundShape;
class btRigidBody;
class btSphereShape;

namespace engine {

class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons, over the next step
    Acceleration,    // m/s², over the next step, whatever the mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // m/s, at once, whatever the mass
};

// Makes its object move under the simulation. The colliders on the object
// and on children without their own Rigidbody form one compound body whose
// origin is the object's. Moving the transform from game code teleports the
// body (keeping its velocity); a kinematic body follows its transform every
// step and pushes dynamic ones.
class Rigidbody final : public Component {
public:
    static void bind(engine::Binder<Rigidbody>& binder);

    // The Bullet body while it is built (the vehicle kit drives it).
    btRigidBody* bulletBody() const { return body_.get(); }
    float mass = 1.0f;
    // Linear and angular slow-down per second (0: none).
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    // Freezes rotation about the world axes.
    bool freezeRotationX = false;
    bool freezeRotationY = false;
    bool freezeRotationZ = false;

    // Out of line: the Bullet members are incomplete here.
    Rigidbody();
    ~Rigidbody() override;

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(const glm::vec3& w);
    // Ignored on a kinematic body.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Moves the body there in the next step: a kinematic body sweeps there
    // (pushing what it meets), a dynamic one is placed there.
    void movePosition(const glm::vec3& position);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;

    bool simulated() const { return inWorld_ && body_; }
    float effectiveMass() const;

    PhysicsWorld* physics_ = nullptr;
    std::unique_ptr<btCompoundShape> compound_;
    // Stands in for the shape of a body without solid colliders.
    std::unique_ptr<btSphereShape> placeholder_;
    std::unique_ptr<btRigidBody> body_;
    PhysicsHandle handle_;
    std::size_t slot_ = 0;
    bool inWorld_ = false;
    bool rebuild_ = true;
    bool awake_ = true;
    bool moved_ = false;
    std::uint64_t stamp_ = 0;
    // Grows when the game changes this body's world scale: child colliders
    // then rebuild their shapes and offsets.
    std::uint64_t scaleVersion_ = 0;
    glm::vec3 worldScale_{1.0f};

    // What the Bullet body was last set up with.
    float builtMass_ = 1.0f;
    bool builtKinematic_ = false;
    float builtDrag_ = 0.0f;
    float builtAngularDrag_ = 0.05f;
    bool builtGravity_ = true;
    glm::bvec3 builtFreeze_{false};

    // Kept while the body is out of the simulation.
    glm::vec3 velocity_{0.0f};
    glm::vec3 angularVelocity_{0.0f};
    glm::vec3 pendingForce_{0.0f};
    std::optional<glm::vec3> pendingMove_;
};

}  // namespace engine
