/*
 * Declares a box collider that remembers the size it was last built from, so that a changed field
 * can be noticed without a setter.
 */
#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsPose.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    static void bind(engine::Binder<BoxCollider>& binder);

    // Full edge lengths in the object's local space.
    glm::vec3 size{1.0f};

protected:
    std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale, std::string& error) override;
    bool shapeFieldsChanged() const override { return !sameValue(size, builtSize_); }

private:
    // Written by createShape(), even when it fails.
    glm::vec3 builtSize_{1.0f};
};

}  // namespace engine
