#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsHandle.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

// Base of the shapes. A collider moves with the nearest Rigidbody on its
// object or an ancestor; without one it is static. A trigger reports
// contacts instead of pushing. Field changes (size, radius, center,
// isTrigger) take effect at the next physics step or query.
class Collider : public Component {
public:
    static void bind(engine::Binder<Collider>& binder);

    bool isTrigger = false;
    // Offset of the shape in the object's local space (scaled with it).
    glm::vec3 center{0.0f};

    // Out of line: the Bullet members are incomplete here.
    Collider();
    ~Collider() override;

    // The body this collider moves with; nullptr while static. Settled by
    // the next physics step or query.
    Rigidbody* attachedRigidbody() const { return body_; }

protected:
    void onEnable() override;
    void onDisable() override;

    // The shape for this world scale, or nullptr with the reason in `error`.
    // Records the fields it was built from.
    virtual std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale, std::string& error) = 0;
    // The shape's own fields differ from the last createShape.
    virtual bool shapeFieldsChanged() const = 0;
    // Only meaningful without a Rigidbody (triangle meshes).
    virtual bool staticOnly() const { return false; }
    // Leaves the physics world and frees the shape; a subclass whose shape
    // points into its own members calls this from its destructor.
    void releaseShape();

private:
    friend class PhysicsWorld;
    enum class Placement { None, Alone, InBody };

    PhysicsWorld* physics_ = nullptr;
    Rigidbody* body_ = nullptr;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
    PhysicsHandle handle_;
    Placement placement_ = Placement::None;
    std::uint64_t serial_ = 0;
    std::size_t slot_ = 0;
    std::uint64_t stamp_ = 0;
    std::uint64_t lineage_ = 0;
    glm::vec3 builtScale_{1.0f};
    glm::vec3 builtCenter_{0.0f};
    bool builtTrigger_ = false;
    bool findBody_ = true;
    bool rebuild_ = true;
};

}  // namespace engine
