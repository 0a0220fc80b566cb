#pragma once

#include <limits>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Trackable.h"

namespace engine {
class Animator;
class Collider;
class PhysicsWorld;
}  // namespace engine

namespace navigation {
class NavAgent;
}

namespace kits {

class ThirdPersonMotor;

// An enemy: it spots the object tagged `targetTag` by sight, chases it with
// the NavAgent on its own object, hits its ThirdPersonMotor when close, and
// recovers health between hits. Each physics step runs locomotionStep, then
// healthRoutine; subclasses replace healthRoutine with their own defeat
// bookkeeping. Setting isDead starts the death behaviour in the next step.
class AICharacter : public engine::Component {
public:
    static void bind(engine::Binder<AICharacter>& binder);

    enum class State { Idle, Patrol, Chase, Attack, Dead };

    // While no target exists, the tag search runs at most this often.
    static constexpr double kRetargetInterval = 0.5;
    // The chase asks the agent for a new path once the target has moved this
    // far, or at once when its destination is no longer the chase's.
    static constexpr float kRepathDistance = 0.5f;
    // Moving bodies in the line of sight are looked past, up to this many.
    static constexpr int kMaxSightHits = 4;

    // Health.
    float maxHealth = 100.0f;
    // Starts at maxHealth unless the scene sets it.
    float currentHealth = std::numeric_limits<float>::quiet_NaN();
    float healthRecovery = 0.0f;  // lerp factor per second toward maxHealth
    float healthRecoveryDelay = 0.0f;  // seconds after a hit before recovery
    float currentHealthRecoveryDelay = 0.0f;  // what is left of that delay
    bool isDead = false;

    // Senses (metres, degrees; sightAngle is the whole cone, centred on forward).
    float sightRange = 20.0f;
    float sightAngle = 120.0f;
    float loseTargetDistance = 30.0f;
    float eyeHeight = 1.5f;  // above the feet, for this enemy and its target

    // Fighting and moving.
    float attackRange = 3.0f;
    float attackDamage = 10.0f;
    float attackCooldown = 1.5f;  // seconds between hits
    float chaseSpeed = 5.0f;
    float patrolSpeed = 2.0f;  // given back to the agent when a chase ends
    std::string targetTag = "Player";
    // Chased while the target is hidden (the hero turned into its car, say);
    // empty: the enemy waits for the target to come back.
    std::string alternateTargetTag;

    // Looks, both optional: switched on again at each hit (so a burst of
    // particles starts over), switched on when the death behaviour starts.
    engine::Ref<engine::GameObject> hitEffect;
    engine::Ref<engine::GameObject> deathEffect;

    // Lowers health and restarts the recovery delay; a blow that leaves health
    // above 0 plays the animator's "Hit" state if it has one. The health
    // routine, not this, marks the enemy dead.
    void takeDamage(float amount);
    State state() const { return state_; }
    // What it chases or attacks; nullptr otherwise.
    engine::GameObject* currentTarget() const;
    // While held it stands where it is, its agent stopped and its animation
    // idle, and neither looks for, chases nor attacks its target. Health,
    // recovery and the death behaviour go on. Letting go restarts the agent
    // if the hold stopped it.
    void setHeld(bool held);
    bool held() const { return held_; }

    // Counts the recovery delay down; once it is over, brings health toward
    // maxHealth (and never leaves it above).
    void healthRecoveryStep(double dt);

protected:
    void awake() override;
    void start() override;
    void fixedUpdate() override;

    // Perception, chase and attack, or the death behaviour once dead.
    void locomotionStep(double dt);
    // Runs after locomotionStep each step. By default: the dead mark when
    // health is gone, recovery otherwise.
    virtual void healthRoutine(double dt);
    // Whose health a hit on `target` takes: by default the target's own
    // ThirdPersonMotor (nullptr: hits do nothing).
    virtual ThirdPersonMotor* victimOf(engine::GameObject& target);

private:
    struct AgentPlan {
        bool stopped = false;
        bool hadPath = false;
        glm::vec3 destination{0.0f};
    };

    engine::GameObject* resolveTarget(double dt);
    engine::GameObject* resolveAlternate(double dt);
    void perceive(engine::GameObject& target);
    bool canSee(const engine::GameObject& target) const;
    bool lineOfSight(const engine::GameObject& target) const;
    void engage(engine::GameObject& target);
    void disengage();
    void idleOrPatrol();
    void chase(const engine::GameObject& target);
    void attack(const engine::GameObject& target);
    void hit();
    void faceTarget(const engine::GameObject& target);
    void animate();
    void beginDeath();
    void stopBlocking();
    void holdAgent();

    engine::PhysicsWorld* physics_ = nullptr;
    engine::Ref<navigation::NavAgent> agent_;
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::GameObject> target_;
    engine::Ref<engine::GameObject> alternate_;
    engine::Ref<ThirdPersonMotor> victim_;
    // What the agent was doing before the chase took it over.
    AgentPlan plan_;
    glm::vec3 chaseGoal_{0.0f};
    // The agent's destination as the chase last set it.
    glm::vec3 chaseDestination_{0.0f};
    double retargetIn_ = 0.0;
    double attackIn_ = 0.0;
    State state_ = State::Idle;
    bool engaged_ = false;
    bool chaseRequested_ = false;
    bool deathStarted_ = false;
    bool noVictimWarned_ = false;
    bool held_ = false;
    bool agentHeld_ = false;
};

}  // namespace kits
