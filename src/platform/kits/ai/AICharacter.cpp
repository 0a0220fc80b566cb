/*
 * Drives an enemy in fixed physics steps: locomotionStep picks a target, decides by sight and
 * distance whether to engage it, then idles, chases or attacks, and healthRoutine follows with
 * death or recovery. The engaged_ flag ties this together: engage saves the NavAgent's plan and
 * disengage restores it, so a chase can borrow the agent from a patrol. takeDamage only lowers
 * health, so after a lethal blow healthRoutine sets the dead mark and the next locomotionStep
 * begins the death behaviour. start has to run before the first sight test, since lineOfSight
 * relies on physics_ being set there.
 */
#include "kits/ai/AICharacter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/animation/Animator.h"
#include "engine/core/Binder.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "kits/character/ThirdPersonMotor.h"
#include "kits/navigation/NavAgent.h"

namespace kits {

namespace {

constexpr float kTiny = 1e-6f;
// Past a hit, so that the next sight ray starts outside what it looked past.
constexpr float kSightSkin = 0.01f;
// Tolerance for the countdowns: subtracting dt over and over can leave a tiny positive rest, which
// would delay the event by a whole step.
constexpr float kStepSlack = 1e-9f;

constexpr std::string_view kInputMagnitude = "InputMagnitude";
constexpr std::string_view kIsGrounded = "IsGrounded";
constexpr std::string_view kAttackState = "Attack";
constexpr std::string_view kDeathState = "Death";
constexpr std::string_view kHitState = "Hit";
constexpr float kHitBlend = 0.1f;

glm::vec3 flat(glm::vec3 v) {
    v.y = 0.0f;
    return v;
}

bool belongsTo(const engine::GameObject& object, const engine::GameObject& root) {
    return &object == &root || object.isDescendantOf(root);
}

// Static geometry: a collider that moves with no rigidbody.
bool isStatic(const engine::Collider& collider) { return collider.attachedRigidbody() == nullptr; }

}  // namespace

void AICharacter::takeDamage(float amount) {
    // isDead is still false between a lethal blow and the next healthRoutine, so further blows in
    // that gap keep lowering health.
    if (isDead || amount <= 0.0f) return;
    currentHealth -= amount;
    currentHealthRecoveryDelay = healthRecoveryDelay;
    if (engine::GameObject* effect = hitEffect.get()) {
        effect->setActive(false);
        effect->setActive(true);
    }
    // A blow it stays up after staggers it, where its controller has a stagger.
    engine::Animator* animator = animator_.get();
    if (animator && currentHealth > 0.0f && animator->hasState(kHitState)) animator->crossFade(kHitState, kHitBlend);
}

engine::GameObject* AICharacter::currentTarget() const {
    if (!engaged_) return nullptr;
    return alternate_ ? alternate_.get() : target_.get();
}

ThirdPersonMotor* AICharacter::victimOf(engine::GameObject& target) { return target.getComponent<ThirdPersonMotor>(); }

void AICharacter::setHeld(bool held) {
    if (held == held_) return;
    held_ = held;
    if (held) {
        holdAgent();
        return;
    }
    if (agentHeld_ && agent_) agent_->resume();
    agentHeld_ = false;
}

// Also each held step: the agent may be found, or driven on, after the hold began.
void AICharacter::holdAgent() {
    navigation::NavAgent* agent = agent_.get();
    // Returning on a stopped agent leaves agentHeld_ as it is: a stop made elsewhere is not
    // claimed, and one made here stays claimed on later steps.
    if (!agent || agent->isStopped()) return;
    agent->stop();
    agentHeld_ = true;
}

void AICharacter::healthRecoveryStep(double dt) {
    if (currentHealthRecoveryDelay > 0.0f) {
        // The step that uses up the delay still returns, so recovery begins one step later.
        currentHealthRecoveryDelay = std::max(0.0f, currentHealthRecoveryDelay - static_cast<float>(dt));
        return;
    }
    if (currentHealth > maxHealth) {
        currentHealth = maxHealth;
    } else if (currentHealth < maxHealth) {
        // Closes a share of the gap, not a fixed amount: at 50 of 100 with healthRecovery 1 and dt
        // 0.02, the step adds 50 * 0.02 = 1. The clamp keeps a large factor from overshooting
        // maxHealth.
        const float t = std::clamp(healthRecovery * static_cast<float>(dt), 0.0f, 1.0f);
        currentHealth += (maxHealth - currentHealth) * t;
    }
}

void AICharacter::awake() {
    // NaN marks health the scene left unset; a comparison with == would miss it, as NaN equals
    // nothing.
    if (std::isnan(currentHealth)) currentHealth = maxHealth;
}

void AICharacter::start() {
    physics_ = &engine::ensurePhysics(world());
    agent_ = getComponent<navigation::NavAgent>();
    animator_ = gameObject().getComponentInChildren<engine::Animator>();
    if (!agent_) world().log().warning("AI: [" + gameObject().path() + "] no NavAgent: it cannot chase");
}

void AICharacter::fixedUpdate() {
    const double dt = engine::Time::fixedDeltaTime;
    locomotionStep(dt);
    healthRoutine(dt);
}

void AICharacter::healthRoutine(double dt) {
    if (isDead) return;
    if (currentHealth <= 0.0f) {
        isDead = true;
        return;
    }
    healthRecoveryStep(dt);
}

void AICharacter::locomotionStep(double dt) {
    if (isDead) {
        if (!deathStarted_) beginDeath();
        return;
    }
    if (held_) {
        holdAgent();
        state_ = State::Idle;
        animate();
        return;
    }
    // The cooldown also runs down outside attacks, though not while held, so an enemy that has
    // chased for longer than attackCooldown strikes as soon as it is in range.
    attackIn_ = std::max(0.0, attackIn_ - dt);
    engine::GameObject* target = resolveTarget(dt);
    if (target) perceive(*target);
    else disengage();

    // perceive can change engaged_, so it is read only now. The branches below may dereference
    // target because disengage has cleared engaged_ when there is none.
    if (!engaged_) idleOrPatrol();
    else if (glm::distance(transform().position(), target->transform().position()) <= attackRange) attack(*target);
    else chase(*target);
    animate();
}

engine::GameObject* AICharacter::resolveTarget(double dt) {
    engine::GameObject* target = target_.get();
    if (target && target->activeInHierarchy()) {
        if (alternate_) {  // back from hiding: the chase of the stand-in ends
            alternate_.reset();
            // Clears engaged_ before perceive runs, so the returned target has to be seen again
            // before it is chased.
            disengage();
        }
        return target;
    }
    if (target) return resolveAlternate(dt);  // hidden for now: keep it
    retargetIn_ -= dt;
    if (retargetIn_ > kStepSlack) return nullptr;
    // Set before the search, so a failed one is repeated only after the interval; retargetIn_
    // starts at 0, which makes the first search immediate.
    retargetIn_ = kRetargetInterval;
    target_ = world().findWithTag(targetTag);
    return target_.get();
}

engine::GameObject* AICharacter::resolveAlternate(double dt) {
    if (alternateTargetTag.empty()) return nullptr;
    engine::GameObject* alternate = alternate_.get();
    if (alternate && alternate->activeInHierarchy()) return alternate;
    if (engaged_) disengage();
    alternate_.reset();
    retargetIn_ -= dt;
    if (retargetIn_ > kStepSlack) return nullptr;
    retargetIn_ = kRetargetInterval;
    alternate_ = world().findWithTag(alternateTargetTag);
    return alternate_.get();
}

void AICharacter::perceive(engine::GameObject& target) {
    if (engaged_) {
        // Once engaged, sight and angle no longer matter. By default a target is noticed within 20
        // m but kept up to 30 m, and that gap stops the enemy wavering at the edge of its sight.
        const bool tooFar = glm::distance(transform().position(), target.transform().position()) > loseTargetDistance;
        if (tooFar || (victim_ && victim_->isDead())) disengage();
    } else if (canSee(target)) {
        engage(target);
    }
}

bool AICharacter::canSee(const engine::GameObject& target) const {
    const glm::vec3 toTarget = target.transform().position() - transform().position();
    if (glm::length(toTarget) > sightRange) return false;
    const glm::vec3 across = flat(toTarget);
    const glm::vec3 ahead = flat(transform().forward());
    // The cone is measured on the ground plane, so height does not count. A target straight
    // overhead has no flat direction to normalize and skips the test, as does an angle of 360 or
    // more.
    if (glm::length(across) > kTiny && glm::length(ahead) > kTiny && sightAngle < 360.0f) {
        const float cosine = glm::dot(glm::normalize(across), glm::normalize(ahead));
        // The default 120 degrees gives a half angle of 60 and a limit of 0.5, so a cosine of 0.4,
        // about 66 degrees off, is out of view.
        if (cosine < std::cos(glm::radians(sightAngle * 0.5f))) return false;
    }
    return lineOfSight(target);
}

bool AICharacter::lineOfSight(const engine::GameObject& target) const {
    const glm::vec3 lift{0.0f, eyeHeight, 0.0f};
    glm::vec3 from = transform().position() + lift;
    const glm::vec3 to = target.transform().position() + lift;
    float remaining = glm::distance(from, to);
    if (remaining < kTiny) return true;
    const glm::vec3 direction = (to - from) / remaining;
    for (int i = 0; i < kMaxSightHits; ++i) {
        const auto hit = physics_->raycast(from, direction, remaining, engine::PhysicsWorld::kAllLayers, false);
        if (!hit || !hit->collider) return true;
        const engine::GameObject& struck = hit->collider->gameObject();
        if (belongsTo(struck, target)) return true;
        if (!belongsTo(struck, gameObject()) && isStatic(*hit->collider)) return false;
        from = hit->point + direction * kSightSkin;
        // With 10 m left and a hit at 3 m, the next ray covers 6.99 m and still ends at the
        // target's eye height.
        remaining -= hit->distance + kSightSkin;
        if (remaining <= 0.0f) return true;
    }
    // When the hits looked past use up the limit, the view counts as clear.
    return true;
}

void AICharacter::engage(engine::GameObject& target) {
    engaged_ = true;
    chaseRequested_ = false;
    victim_ = victimOf(target);
    if (!victim_ && !noVictimWarned_ && target_.get() == &target) {
        noVictimWarned_ = true;
        world().log().warning("AI: [" + gameObject().path() + "] target '" + target.name() +
                              "' has no ThirdPersonMotor: hits do nothing");
    }
    // Taken before chase or attack touches the agent, so it describes the patrol and not the
    // pursuit.
    if (agent_) plan_ = {agent_->isStopped(), agent_->hasPath(), agent_->destination()};
}

void AICharacter::disengage() {
    // locomotionStep calls this on each step without a target; a second handover would replace the
    // agent's newer orders with the old plan_.
    if (!engaged_) return;
    engaged_ = false;
    victim_.reset();
    navigation::NavAgent* agent = agent_.get();
    if (!agent) return;
    // Hand the agent back as the chase found it.
    agent->setSpeed(patrolSpeed);
    if (plan_.stopped) {
        agent->stop();
        return;
    }
    agent->resume();
    // Without an earlier path, the enemy's own position replaces the chase's goal, leaving it
    // nowhere to go.
    agent->setDestination(plan_.hadPath ? plan_.destination : transform().position());
}

void AICharacter::idleOrPatrol() {
    const navigation::NavAgent* agent = agent_.get();
    state_ = agent && agent->hasPath() && !agent->isStopped() ? State::Patrol : State::Idle;
}

void AICharacter::chase(const engine::GameObject& target) {
    state_ = State::Chase;
    navigation::NavAgent* agent = agent_.get();
    if (!agent) return;
    if (agent->isStopped()) agent->resume();
    agent->setSpeed(chaseSpeed);
    const glm::vec3 goal = target.transform().position();
    // Something else (a patrol) may have sent the agent elsewhere since.
    const bool stillOurs = chaseRequested_ && glm::distance(agent->destination(), chaseDestination_) < kTiny;
    if (stillOurs && glm::distance(goal, chaseGoal_) < kRepathDistance) return;
    // A refused request leaves chaseRequested_ false, so the next step asks again.
    chaseRequested_ = agent->setDestination(goal);
    chaseGoal_ = goal;
    // Read back from the agent instead of copied from goal, so stillOurs holds even if the agent
    // settled on a slightly different point.
    chaseDestination_ = agent->destination();
}

void AICharacter::attack(const engine::GameObject& target) {
    state_ = State::Attack;
    navigation::NavAgent* agent = agent_.get();
    if (agent && !agent->isStopped()) agent->stop();
    faceTarget(target);
    // Stopping and turning happen on each step in range; only the blow waits for the cooldown.
    if (attackIn_ > kStepSlack) return;
    attackIn_ = attackCooldown;
    hit();
}

void AICharacter::hit() {
    if (victim_) victim_->takeDamage(attackDamage);
    if (animator_) animator_->play(kAttackState);
}

void AICharacter::faceTarget(const engine::GameObject& target) {
    const glm::vec3 toward = flat(target.transform().position() - transform().position());
    if (glm::length(toward) < kTiny) return;
    // The angle is measured from +Z about the Y axis: a target along +Z gives 0, one along +X
    // gives 90 degrees.
    const float yaw = std::atan2(toward.x, toward.z);
    transform().setRotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}

void AICharacter::animate() {
    engine::Animator* animator = animator_.get();
    if (!animator) return;
    const float speed = agent_ ? glm::length(agent_->velocity()) : 0.0f;
    // Speed as a share of chaseSpeed: with the defaults, patrolling at 2 of 5 gives 0.4.
    animator->setFloat(kInputMagnitude, chaseSpeed > kTiny ? std::clamp(speed / chaseSpeed, 0.0f, 1.0f) : 0.0f);
    animator->setBool(kIsGrounded, true);
}

void AICharacter::beginDeath() {
    deathStarted_ = true;
    if (engine::GameObject* effect = deathEffect.get()) effect->setActive(true);
    // Cleared directly, because disengage could resume the agent on its old plan.
    engaged_ = false;
    victim_.reset();
    state_ = State::Dead;
    if (navigation::NavAgent* agent = agent_.get()) agent->stop();
    stopBlocking();
    if (engine::Animator* animator = animator_.get()) {
        animator->setFloat(kInputMagnitude, 0.0f);
        animator->play(kDeathState);
    }
}

void AICharacter::stopBlocking() {
    // Solid colliders go; trigger volumes stay for the damage zones that use them.
    for (engine::Collider* collider : gameObject().getComponentsInChildren<engine::Collider>(true))
        if (!collider->isTrigger) collider->setEnabled(false);
    // Without its colliders a falling body would drop through the floor.
    if (auto* body = getComponent<engine::Rigidbody>()) {
        body->setVelocity(glm::vec3(0.0f));
        body->isKinematic = true;
    }
}

// Health, the remaining delay and isDead are bound beside the settings, while targets, timers and
// engagement stay internal.
void AICharacter::bind(engine::Binder<AICharacter>& binder) {
    binder.field("maxHealth", &AICharacter::maxHealth)
        .field("currentHealth", &AICharacter::currentHealth)
        .field("healthRecovery", &AICharacter::healthRecovery)
        .field("healthRecoveryDelay", &AICharacter::healthRecoveryDelay)
        .field("currentHealthRecoveryDelay", &AICharacter::currentHealthRecoveryDelay)
        .field("isDead", &AICharacter::isDead)
        .field("sightRange", &AICharacter::sightRange)
        .field("sightAngle", &AICharacter::sightAngle)
        .field("loseTargetDistance", &AICharacter::loseTargetDistance)
        .field("eyeHeight", &AICharacter::eyeHeight)
        .field("attackRange", &AICharacter::attackRange)
        .field("attackDamage", &AICharacter::attackDamage)
        .field("attackCooldown", &AICharacter::attackCooldown)
        .field("chaseSpeed", &AICharacter::chaseSpeed)
        .field("patrolSpeed", &AICharacter::patrolSpeed)
        .field("targetTag", &AICharacter::targetTag)
        .field("hitEffect", &AICharacter::hitEffect)
        .field("deathEffect", &AICharacter::deathEffect)
        .field("alternateTargetTag", &AICharacter::alternateTargetTag)
        .method("takeDamage", &AICharacter::takeDamage);
}

}  // namespace kits
