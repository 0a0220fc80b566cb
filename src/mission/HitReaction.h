#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace engine {
class Collider;
class MeshRenderer;
}  // namespace engine

namespace mission {

// How an enemy shows a blow: every renderer under it white for the frame,
// `sparks` (or the blow's own HitImpact burst) where the blow met its body
// (`middle` metres over its feet, `reach` round), and a stagger (its `body`
// rocked back where it stands) or, from a blow that throws, a flight away
// and up, `throwShare` of the throw's reach (heavy kinds less, cars and
// drones none). Damage stays the damage zone's; a stagger leaves the enemy
// where it was, so the fight goes as it would without it.
class HitReaction : public engine::Component {
public:
    static void bind(engine::Binder<HitReaction>& binder);

    engine::Ref<engine::GameObject> body;
    engine::Ref<engine::GameObject> sparks;
    float middle = 4.0f;
    float reach = 1.5f;
    float throwShare = 1.0f;

    // A stagger: this far leant back, over this long.
    static constexpr float kStaggerDegrees = 14.0f;
    static constexpr float kStaggerSeconds = 0.3f;
    // A throw: over this long, tumbling back this far at its height.
    static constexpr float kThrowSeconds = 0.7f;
    static constexpr float kThrowDegrees = 55.0f;

    void hitBy(const engine::Collider& blow);
    bool flashing() const { return flashing_; }

protected:
    void start() override;
    void update() override;
    void lateUpdate() override;

private:
    struct Push {
        glm::vec3 away{0.0f, 0.0f, 1.0f};
        float distance = 0.0f;
        float height = 0.0f;
        float degrees = 0.0f;
        float seconds = 0.0f;
        float elapsed = 0.0f;
        bool active() const { return elapsed < seconds; }
    };
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    void flash(bool on);
    void poseBody();

    std::vector<engine::Ref<engine::MeshRenderer>> renderers_;
    std::uint64_t flashedIn_ = 0;  // the frame the flash shows in
    bool flashing_ = false;
    Push push_;
    float pushedSoFar_ = 0.0f;
    // The body's pose as animation (or the scene) left it, and as this last wrote it.
    Pose base_;
    Pose written_;
    bool posed_ = false;
};

}  // namespace mission
