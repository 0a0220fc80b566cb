/*
 * Runs the three power attacks and caps the hero's height. start() picks the chosen hero and
 * tornado template. Each button method plays an animation at once and starts a routine, which
 * waits a moment and then places effect copies through spawn(). The markers for those copies are
 * looked up by tag in lateUpdate(), so a power used before its marker turns up logs a warning
 * instead of showing that effect.
 */
#include "hero/Power_Handler.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "hero/CharacterChoice.h"
#include "hero/HeroCamera.h"
#include "shared/SceneSwitches.h"

namespace hero {

namespace {
// Searches only while the reference is empty, so a marker already set is kept.
void findByTag(engine::World& world, engine::Ref<engine::GameObject>& marker, const char* tag) {
    if (!marker) marker = world.findWithTag(tag);
}
}  // namespace

// A null result from chosenEntry() leaves the bound player or tornado template in place.
void Power_Handler::start() {
    if (const ObjectRef* hero = chosenEntry(*this, transformer, "transformer")) player = *hero;
    if (const ObjectRef* tornado = chosenEntry(*this, tornado_templates, "tornado_templates")) tornadoo_template = *tornado;
    anim = player ? player->getComponentInChildren<engine::Animator>(true) : nullptr;
    const int mission = shared::SavedProgress(world().prefs()).currentLevel(shared::CurrentLevelReader::Mission);
    // Odd missions get Power_btn_2 and even ones Power_btn_1: mission 3 gives 3 % 2 = 1, so
    // Power_btn_2. The other button is left as it was.
    shared::setActive(mission % 2 != 0 ? Power_btn_2 : Power_btn_1, true);
}

void Power_Handler::lateUpdate() {
    findMissingMarkers();
    if (player) {
        const glm::vec3 p = player->transform().position();
        // Only y is held, so the hero can still move sideways at the ceiling: (4, 70, 9) becomes
        // (4, 65, 9).
        if (p.y >= kHeightCeiling) player->transform().setPosition({p.x, kHeightCeiling, p.z});
    }
    if (!tornado_btn) return;
    if (!tornadoGauge_) tornadoGauge_ = tornado_btn->getComponent<engine::Image>();
    if (!tornadoClick_) tornadoClick_ = tornado_btn->getComponent<engine::Button>();
    // Power3_tornadoo() empties the gauge, so the button stays unclickable until fillAmount is
    // back at 1.
    if (tornadoGauge_ && tornadoClick_) tornadoClick_->interactable = tornadoGauge_->fillAmount >= 1.0f;
}

void Power_Handler::findMissingMarkers() {
    // A missing marker can only turn up when the hierarchy changes (the
    // hero in play switched on, say): no search in the frames between.
    if (markersSearchedAt_ == world().hierarchyVersion()) return;
    // Recorded even if the searches find nothing, so an absent marker costs one search per
    // hierarchy change. The field starts with all bits set, which makes the first frame search.
    markersSearchedAt_ = world().hierarchyVersion();
    findByTag(world(), particle_Obj_1, "particle_Obj_1");
    findByTag(world(), particle_Obj_2, "particle_Obj_2");
    // Tags and field names differ here: tornadoo_location is found by "tornado_location" and Jagah
    // by "paticle_location".
    findByTag(world(), tornadoo_location, "tornado_location");
    findByTag(world(), Jagah, "paticle_location");
}

void Power_Handler::play(const char* state) {
    if (anim) anim->play(state);
}

// The copy stands at the marker's position plus the offset and is turned by euler alone; the
// marker's own rotation is not used.
void Power_Handler::spawn(const ObjectRef& templ, const ObjectRef& at, const glm::vec3& offset,
                          const glm::vec3& euler, double lifetime, const char* what) {
    if (!templ || !at) {
        world().log().warning(std::string("Powers: [") + gameObject().path() + "] " + what +
                              " skipped: its template or marker is missing");
        return;
    }
    engine::GameObject& copy =
        world().instantiate(*templ, at->transform().position() + offset, engine::quatFromEuler(euler));
    // Switched on explicitly, so a template kept inactive still gives a visible effect.
    copy.setActive(true);
    // No reference to the copy is kept here, so this timed destroy is what removes it.
    world().destroy(copy, lifetime);
}

void Power_Handler::Power1() {
    play("SpecialAttackPower");
    shared::setActive(Power_btn_1, false);
    startRoutine(power1_setting());
}

engine::Routine Power_Handler::power1_setting() {
    // Sound, effects and camera shake all wait half a second after the animation starts, then come
    // together.
    co_await engine::WaitSeconds{0.5};
    if (sound_power_1) sound_power_1->play();
    spawn(particle_Template_1, particle_Obj_1, glm::vec3(0.0f), {90, 0, 0}, kEffectLifetime, "ground effect");
    // The crack takes the hero itself as its marker, raised by 0.02, and lasts 1 s against the
    // ground effect's 3 s.
    spawn(cracks_collider, player, {0.0f, 0.02f, 0.0f}, {90, 0, 0}, kCrackLifetime, "ground crack");
    if (auto* eye = world().findObjectOfType<HeroCamera>()) eye->shake(kSlamShake, kSlamShakeSeconds);
}

void Power_Handler::Power2() {
    play("KB_Projectile_3");
    startRoutine(power2_setting());
    shared::setActive(Power_btn_2, false);
}

engine::Routine Power_Handler::power2_setting() {
    co_await engine::WaitSeconds{0.3};
    if (sound_power_2) sound_power_2->play();
    if (particle_Obj_2) {
        // The marker goes back to its bound local pose before each shot, because spawn() reads its
        // position: a marker moved since the last shot would shift the projectile.
        particle_Obj_2->transform().setLocalPosition(Projectile_position);
        particle_Obj_2->transform().setLocalEulerAngles(Projectile_Rotation);
    }
    // glm::quat takes w first, so this is no rotation: Jagah lines up with its parent.
    if (Jagah) Jagah->transform().setLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    spawn(particle_Template_2, particle_Obj_2, glm::vec3(0.0f), glm::vec3(0.0f), kProjectileLifetime, "projectile");
}

void Power_Handler::Power3_tornadoo() {
    if (tornado_btn) {
        if (auto* gauge = tornado_btn->getComponent<engine::Image>()) gauge->setFillAmount(0.0f);
    }
    // Off and on again in one call: the button's refill animation restarts.
    shared::setActive(tornado_btn, false);
    play("Attack25");
    shared::setActive(tornado_btn, true);
    shared::setActive(Power_btn_1, false);
    startRoutine(power3_setting_tornadoo());
}

engine::Routine Power_Handler::power3_setting_tornadoo() {
    co_await engine::WaitSeconds{0.3};
    spawn(tornadoo_template, tornadoo_location, glm::vec3(0.0f), glm::vec3(0.0f), kTornadoLifetime, "tornado");
    // The button is switched on again about 6.3 s after the press, half a second before the 6.5 s
    // tornado is destroyed.
    co_await engine::WaitSeconds{6.0};
    shared::setActive(tornado_btn, true);
}

// The names are plain strings, so renaming a member does not rename its binding.
void Power_Handler::bind(engine::Binder<Power_Handler>& binder) {
    binder.field("player", &Power_Handler::player)
        .field("transformer", &Power_Handler::transformer)
        .field("anim", &Power_Handler::anim)
        .field("particle_Obj_1", &Power_Handler::particle_Obj_1)
        .field("particle_Obj_2", &Power_Handler::particle_Obj_2)
        .field("tornadoo_location", &Power_Handler::tornadoo_location)
        .field("Power_btn_1", &Power_Handler::Power_btn_1)
        .field("Power_btn_2", &Power_Handler::Power_btn_2)
        .field("tornado_btn", &Power_Handler::tornado_btn)
        .field("particle_Template_1", &Power_Handler::particle_Template_1)
        .field("particle_Template_2", &Power_Handler::particle_Template_2)
        .field("tornado_templates", &Power_Handler::tornado_templates)
        .field("tornadoo_template", &Power_Handler::tornadoo_template)
        .field("sound_power_1", &Power_Handler::sound_power_1)
        .field("sound_power_2", &Power_Handler::sound_power_2)
        .field("cracks_collider", &Power_Handler::cracks_collider)
        .field("Jagah", &Power_Handler::Jagah)
        .field("Projectile_position", &Power_Handler::Projectile_position)
        .field("Projectile_Rotation", &Power_Handler::Projectile_Rotation)
        .method("Power1", &Power_Handler::Power1)
        .method("Power2", &Power_Handler::Power2)
        .method("Power3_tornadoo", &Power_Handler::Power3_tornadoo);
}

}  // namespace hero
