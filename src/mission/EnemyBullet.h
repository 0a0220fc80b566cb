#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace kits {
class ThirdPersonMotor;
}

namespace mission {

// A ranged enemy's shot: flies straight, hurts the hero it meets, stops at
// the first wall. A hero in a roll lets it pass; standing behind a building
// takes it on the wall.
class EnemyBullet : public engine::Component {
public:
    static void bind(engine::Binder<EnemyBullet>& binder);

    float speed = 40.0f;
    float damage = 8.0f;
    // Added to the hero's capsule radius for a hit.
    float radius = 1.0f;
    float lifetime = 3.0f;

    // Run-time state, not scene fields.
    // Set by the shooter when it fires.
    glm::vec3 velocity{0.0f};

    bool spent() const { return spent_; }

protected:
    void fixedUpdate() override;

private:
    bool blockedBy(const glm::vec3& from, const glm::vec3& step) const;
    bool meets(const kits::ThirdPersonMotor& hero, const glm::vec3& from, const glm::vec3& to) const;
    void expire();

    engine::Ref<kits::ThirdPersonMotor> hero_;
    double age_ = 0.0;
    bool spent_ = false;
};

}  // namespace mission
