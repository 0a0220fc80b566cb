#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsPose.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    static void bind(engine::Binder<SphereCollider>& binder);

    // Scaled by the largest axis of the object's world scale.
    float radius = 0.5f;

protected:
    std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale, std::string& error) override;
    bool shapeFieldsChanged() const override { return !sameValue(radius, builtRadius_); }

private:
    float builtRadius_ = 0.5f;
};

}  // namespace engine
