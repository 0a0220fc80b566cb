#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Trackable.h"

namespace engine {
class Animator;
class AudioSource;
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace hero {

// The hero's three powers: ground slam, projectile and tornado, each from
// its on-screen button, and the hero's height ceiling of 65.
class Power_Handler : public engine::Component {
public:
    static void bind(engine::Binder<Power_Handler>& binder);

    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef player;
    std::vector<ObjectRef> transformer;
    engine::Ref<engine::Animator> anim;
    ObjectRef particle_Obj_1;
    ObjectRef particle_Obj_2;
    ObjectRef tornadoo_location;
    ObjectRef Power_btn_1;
    ObjectRef Power_btn_2;
    ObjectRef tornado_btn;
    ObjectRef particle_Template_1;
    ObjectRef particle_Template_2;
    std::vector<ObjectRef> tornado_templates;
    ObjectRef tornadoo_template;
    engine::Ref<engine::AudioSource> sound_power_1;
    engine::Ref<engine::AudioSource> sound_power_2;
    ObjectRef cracks_collider;
    ObjectRef Jagah;
    glm::vec3 Projectile_position{0.0f};
    glm::vec3 Projectile_Rotation{0.0f};

    static constexpr float kHeightCeiling = 65.0f;
    static constexpr double kEffectLifetime = 3.0;
    static constexpr double kCrackLifetime = 1.0;
    static constexpr double kProjectileLifetime = 3.0;
    static constexpr double kTornadoLifetime = 6.5;
    // The slam's strike shakes the hero's camera this much, this long.
    static constexpr float kSlamShake = 0.7f;
    static constexpr float kSlamShakeSeconds = 0.4f;

    void Power1();
    void Power2();
    void Power3_tornadoo();
    engine::Routine power1_setting();
    engine::Routine power2_setting();
    engine::Routine power3_setting_tornadoo();

protected:
    void start() override;
    void lateUpdate() override;

private:
    void findMissingMarkers();
    void play(const char* state);
    void spawn(const ObjectRef& templ, const ObjectRef& at, const glm::vec3& offset, const glm::vec3& euler,
               double lifetime, const char* what);

    // The world's hierarchy version at the last search for missing markers.
    std::uint64_t markersSearchedAt_ = ~std::uint64_t{0};
    // The tornado button's parts, kept once found: read every frame.
    engine::Ref<engine::Image> tornadoGauge_;
    engine::Ref<engine::Button> tornadoClick_;
};

}  // namespace hero
