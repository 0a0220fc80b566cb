#pragma once

#include <string_view>
#include <vector>

#include "kits/character/ThirdPersonMotor.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace kits {

// The hero's actions on top of the motor: jump, roll, crouch, sprint,
// strafe and melee combos, and the animator parameters that show them.
//
// An attack plays for its time; between hitWindowBegin and hitWindowEnd
// (fractions of that time) the trigger colliders on descendants tagged
// "E_Plane" (fists and feet) are switched on. A light attack pressed from
// the opening of the hit window to the end of the attack chains the next
// one, up to three.
class ThirdPersonController : public ThirdPersonMotor {
public:
    static void bind(engine::Binder<ThirdPersonController>& binder);

    static constexpr int kMaxCombo = 3;
    static constexpr int kStrongAttack = kMaxCombo + 1;
    static constexpr std::string_view kHitboxTag = "E_Plane";

    float lightAttackTime = 0.5f;
    float strongAttackTime = 0.9f;
    float hitWindowBegin = 0.3f;
    float hitWindowEnd = 0.7f;
    float animationBlend = 0.1f;  // seconds of cross-fade into action states

    void jump();
    void roll();
    void crouch();
    void sprint(bool on);
    void strafe();
    void lightAttack();
    void strongAttack();

    bool isAttacking() const { return attack_ != 0; }
    // 1..3 for the light combo, kStrongAttack for the strong one, 0 idle.
    int currentAttack() const { return attack_; }
    bool hitboxesActive() const { return hitboxesOn_; }

    bool actionInProgress() const override { return ThirdPersonMotor::actionInProgress() || isAttacking(); }

protected:
    void start() override;
    void update() override;
    void onDeath() override;
    // Staggers (the animator's "Hit" state, where it has one) on the ground
    // while moving or standing free; an attack, roll or power plays on.
    void onDamaged() override;
    // Whether a blow may start now: by default on the ground, not rolling,
    // landing hard or jumping.
    virtual bool canBeginAttack() const;

private:
    void controlAttack();
    void beginAttack(int which);
    void endAttack();
    float attackLength() const;
    void setHitboxes(bool on);
    void findHitboxes();
    void updateAnimator();
    void playState(std::string_view state);

    engine::Ref<engine::Animator> animator_;
    std::vector<engine::Ref<engine::Collider>> hitboxes_;
    int attack_ = 0;
    float attackClock_ = 0.0f;
    bool comboQueued_ = false;
    bool hitboxesOn_ = false;
};

}  // namespace kits
