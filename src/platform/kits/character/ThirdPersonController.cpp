/*
 * Adds jumping, rolling, crouching, sprinting, strafing and melee attacks to the motor's movement.
 * The action methods check whether they may start, change the shared state and cross-fade the
 * animator to a matching state. Attacks run on their own clock, which update() advances after the
 * motor's step and before it copies the state into animator parameters. That clock, not the
 * animation, opens and closes the hitboxes and starts a queued combo blow. start() must have
 * gathered the animator and hitboxes before any of this shows or strikes.
 */
#include "kits/character/ThirdPersonController.h"

#include "engine/animation/Animator.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace kits {

namespace {

// Indexed by attack number less one, so attack 1 plays the first entry.
constexpr std::string_view kLightStates[ThirdPersonController::kMaxCombo] = {"Attack1", "Attack2", "Attack3"};
// The states a blow may cut into: standing, running, sprinting.
constexpr std::string_view kStaggerFrom[] = {"Idle", "Locomotion", "Sprint"};
constexpr std::string_view kHitState = "Hit";
}  // namespace

void ThirdPersonController::start() {
    ThirdPersonMotor::start();
    animator_ = gameObject().getComponentInChildren<engine::Animator>(true);
    findHitboxes();
}

void ThirdPersonController::update() {
    // The motor goes first, so that the attack step and the animator parameters below work from
    // this frame's state.
    ThirdPersonMotor::update();
    controlAttack();
    updateAnimator();
}

// Actions -------------------------------------------------------------------

void ThirdPersonController::jump() {
    if (beginJump()) playState("Jump");
}

void ThirdPersonController::roll() {
    if (beginRoll()) playState("Roll");
}

void ThirdPersonController::crouch() {
    if (isDead() || lockMovement) return;
    // Standing up asks for neither ground nor a free moment; crouching down needs both.
    if (isCrouching) {
        isCrouching = false;
    } else if (isGrounded && !actionInProgress()) {
        isCrouching = true;
        isSprinting = false;
    }
}

void ThirdPersonController::sprint(bool on) {
    // Switching off gets through even when dead or locked, so letting go of the button ends the
    // sprint.
    if (!on || isDead() || lockMovement || currentStamina <= 0.0f) {
        isSprinting = false;
        return;
    }
    isCrouching = false;
    isSprinting = true;
}

void ThirdPersonController::strafe() {
    if (isDead()) return;
    isStrafing = !isStrafing;
}

void ThirdPersonController::lightAttack() {
    if (isDead() || lockMovement) return;
    if (!isAttacking()) {
        beginAttack(1);
        return;
    }
    // A press once the current blow is landing chains the next one.
    const bool chainable = attack_ < kMaxCombo && attackClock_ >= hitWindowBegin * attackLength();
    if (chainable) comboQueued_ = true;
}

void ThirdPersonController::strongAttack() {
    if (isDead() || lockMovement || isAttacking()) return;
    beginAttack(kStrongAttack);
}

// Attacks -------------------------------------------------------------------

bool ThirdPersonController::canBeginAttack() const {
    // Leaves out a running attack, as the callers check for that themselves.
    return isGrounded && !isRolling && !isHardLanding && !isJumping;
}

void ThirdPersonController::beginAttack(int which) {
    if (!canBeginAttack()) return;
    // A blow the stamina cannot pay for leaves the character idle, with the combo dropped and the
    // hitboxes off.
    if (currentStamina < attackStamina) {
        endAttack();
        return;
    }
    spendStamina(attackStamina);
    attack_ = which;
    attackClock_ = 0.0f;
    comboQueued_ = false;
    isSprinting = false;
    playState(which == kStrongAttack ? std::string_view("StrongAttack") : kLightStates[which - 1]);
}

void ThirdPersonController::endAttack() {
    attack_ = 0;
    attackClock_ = 0.0f;
    comboQueued_ = false;
    setHitboxes(false);
}

float ThirdPersonController::attackLength() const {
    return attack_ == kStrongAttack ? strongAttackTime : lightAttackTime;
}

// Drives the running attack from its first frame to its end or to the next blow of the combo.
void ThirdPersonController::controlAttack() {
    if (!isAttacking()) return;
    attackClock_ += frameTime();
    const float length = attackLength();
    // For a light attack with the defaults the hitboxes are on from 0.15 s up to, but not
    // including, 0.35 s.
    setHitboxes(attackClock_ >= hitWindowBegin * length && attackClock_ < hitWindowEnd * length);
    if (attackClock_ < length) return;
    // Worked out before endAttack(), which clears both values. A queued press during blow 1 gives
    // 2; no press gives 0, which ends the combo.
    const int next = comboQueued_ ? attack_ + 1 : 0;
    endAttack();
    // The next blow passes the same ground and stamina checks as the first, so a combo can break
    // off here.
    if (next != 0) beginAttack(next);
}

void ThirdPersonController::findHitboxes() {
    hitboxes_.clear();
    for (engine::Collider* collider : gameObject().getComponentsInChildren<engine::Collider>(true)) {
        if (collider->gameObject().compareTag(kHitboxTag)) hitboxes_.emplace_back(collider);
    }
    // Hitboxes start off whatever the scene file says.
    hitboxesOn_ = true;
    // The flag was set to true just above because setHitboxes() returns early when nothing
    // changes; otherwise colliders enabled in the scene would stay on.
    setHitboxes(false);
}

void ThirdPersonController::setHitboxes(bool on) {
    if (on == hitboxesOn_) return;
    hitboxesOn_ = on;
    for (const auto& hitbox : hitboxes_) {
        if (hitbox) hitbox->setEnabled(on);
    }
}

void ThirdPersonController::onDeath() {
    // Ends the attack first, so that a character dying in mid-blow does not keep its hitboxes on.
    endAttack();
    isCrouching = false;
    isRolling = false;
    playState("Death");
}

void ThirdPersonController::onDamaged() {
    engine::Animator* animator = animator_.get();
    // Needs an animator that has the state, ground underfoot and no action under way. Otherwise
    // the damage shows no stagger.
    if (!animator || !isGrounded || actionInProgress() || !animator->hasState(kHitState)) return;
    const std::string_view current = animator->currentStateName();
    for (std::string_view free : kStaggerFrom) {
        // Any other state plays on, the hit state itself included, so quick blows do not restart
        // the stagger.
        if (current == free) {
            playState(kHitState);
            return;
        }
    }
}

// Animation -----------------------------------------------------------------

void ThirdPersonController::playState(std::string_view state) {
    // Without an animator the actions still run; their timing does not depend on it.
    if (animator_) animator_->crossFade(state, animationBlend);
}

void ThirdPersonController::updateAnimator() {
    engine::Animator* animator = animator_.get();
    if (!animator) return;
    animator->setFloat("InputMagnitude", inputMagnitude);
    animator->setFloat("InputHorizontal", input.x);
    animator->setFloat("InputVertical", input.y);
    animator->setBool("IsGrounded", isGrounded);
    animator->setBool("IsCrouching", isCrouching);
    animator->setBool("IsStrafing", isStrafing);
    animator->setBool("IsSprinting", isSprinting);
}

// Registration --------------------------------------------------------------

void ThirdPersonController::bind(engine::Binder<ThirdPersonController>& binder) {
    // Names the motor as the base type; the fields and methods below are the ones this class adds.
    binder.base<ThirdPersonMotor>()
        .field("lightAttackTime", &ThirdPersonController::lightAttackTime)
        .field("strongAttackTime", &ThirdPersonController::strongAttackTime)
        .field("hitWindowBegin", &ThirdPersonController::hitWindowBegin)
        .field("hitWindowEnd", &ThirdPersonController::hitWindowEnd)
        .field("animationBlend", &ThirdPersonController::animationBlend)
        .method("jump", &ThirdPersonController::jump)
        .method("roll", &ThirdPersonController::roll)
        .method("crouch", &ThirdPersonController::crouch)
        .method("sprint", &ThirdPersonController::sprint)
        .method("strafe", &ThirdPersonController::strafe)
        .method("lightAttack", &ThirdPersonController::lightAttack)
        .method("strongAttack", &ThirdPersonController::strongAttack);
}

}  // namespace kits
