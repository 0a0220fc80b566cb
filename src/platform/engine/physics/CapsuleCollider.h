#pragma once

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsPose.h"

namespace engine {

// A cylinder with hemispherical ends along `direction` (0 = X, 1 = Y,
// 2 = Z). `height` is the full length, ends included.
class CapsuleCollider final : public Collider {
public:
    static void bind(engine::Binder<CapsuleCollider>& binder);

    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    // The shape is rebuilt at the next physics step or query.
    void setRadius(float r) { radius = r; }
    void setHeight(float h) { height = h; }
    void setDirection(int axis) { direction = axis; }

protected:
    std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale, std::string& error) override;
    bool shapeFieldsChanged() const override {
        return !sameValue(radius, builtRadius_) || !sameValue(height, builtHeight_) || direction != builtDirection_;
    }

private:
    float builtRadius_ = 0.5f;
    float builtHeight_ = 2.0f;
    int builtDirection_ = 1;
};

}  // namespace engine
