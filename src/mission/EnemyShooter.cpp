/*
 * Counts a reload down in fixed steps and, once it has run out, sends a copy of the template
 * bullet at the enemy's current target. start() finds the enemy on this object or above it,
 * fixedUpdate() decides whether a shot may go, and fire() builds the copy. The reload runs only
 * while the enemy has an active target, and keeps its remainder when the target is lost.
 */
#include "mission/EnemyShooter.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "mission/EnemyBullet.h"
#include "mission/EnemyCharacter.h"
#include "mission/ParentSearch.h"

namespace mission {

void EnemyShooter::start() {
    enemy_ = findInParents<EnemyCharacter>(gameObject());
    // The first shot comes a little after the enemy spots the hero.
    reloadIn_ = fireInterval * 0.5;
}

void EnemyShooter::fixedUpdate() {
    if (!enemy_ || enemy_->isDead || enemy_->held() || !bullet) return;
    const engine::GameObject* target = enemy_->currentTarget();
    if (!target || !target->activeInHierarchy()) return;
    if (reloadIn_ > 0.0) {
        reloadIn_ -= engine::Time::fixedDeltaTime;
        return;
    }
    // Out of range, the spent reload stays spent, so the gun fires on the first step that finds
    // the target near enough.
    if (glm::distance(transform().position(), target->transform().position()) > range) return;
    fire(*target);
    reloadIn_ = fireInterval;
}

void EnemyShooter::fire(const engine::GameObject& target) {
    const glm::vec3 muzzle = transform().position() + glm::vec3(0.0f, muzzleHeight, 0.0f);
    const glm::vec3 aim = target.transform().position() + glm::vec3(0.0f, aimHeight, 0.0f);
    const glm::vec3 toward = aim - muzzle;
    const float length = glm::length(toward);
    // Too short to give a direction: dividing by it below would blow up.
    if (length < 1e-3f) return;
    // A copy at the scene's top: it flies on after its shooter is gone.
    engine::GameObject& copy = world().instantiate(*bullet, muzzle, transform().rotation());
    // Set up before activation, so the copy has its velocity when it wakes. A `toward` of (30, 0,
    // 40) is 50 long; at speed 40 it becomes (24, 0, 32).
    if (auto* flight = copy.getComponent<EnemyBullet>()) {
        flight->speed = bulletSpeed;
        flight->velocity = toward / length * bulletSpeed;
    }
    copy.setActive(true);
    if (shot) shot->play();
    ++shots_;
}

void EnemyShooter::bind(engine::Binder<EnemyShooter>& binder) {
    binder.field("bullet", &EnemyShooter::bullet)
        .field("shot", &EnemyShooter::shot)
        .field("range", &EnemyShooter::range)
        .field("fireInterval", &EnemyShooter::fireInterval)
        .field("bulletSpeed", &EnemyShooter::bulletSpeed)
        .field("muzzleHeight", &EnemyShooter::muzzleHeight)
        .field("aimHeight", &EnemyShooter::aimHeight);
}

}  // namespace mission
