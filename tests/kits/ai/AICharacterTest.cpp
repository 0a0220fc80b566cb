/*
 * Runs an AICharacter enemy in a small physics and navigation world and checks how it sees,
 * chases, attacks, is held, recovers, dies and plays its effects. Most tests build scene JSON from
 * kArena, adjust it, hand it to Arena, which registers the types and loads it, and then advance
 * simulated time before reading the state, target, agent and animator. The JSON has to be finished
 * before Arena is built, because only its dumped text is loaded. Later changes are made on the
 * live objects.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/animation/AnimationTypes.h"
#include "engine/animation/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "kits/ai/AICharacter.h"
#include "kits/ai/AiKitTypes.h"
#include "kits/character/CharacterKitTypes.h"
#include "kits/character/ThirdPersonMotor.h"
#include "kits/navigation/NavAgent.h"
#include "kits/navigation/NavigationSystem.h"
#include "support/TestWorld.h"

using engine::Json;
using kits::AICharacter;
using test_support::TestWorld;
using State = kits::AICharacter::State;

namespace {

// Drives the agent somewhere at start, as the game's patrol does.
struct PatrolDriver : engine::Component {
    glm::vec3 goal{0.0f};
    // The goal is sent once and not repeated, so when the agent heads for it again after a chase,
    // AICharacter must have put it back.
    void start() override { getComponent<navigation::NavAgent>()->setDestination(goal); }
};

// A game enemy whose own health routine replaces the default dead mark.
struct Stubborn : AICharacter {
    // Lets a test prove that the override was really called.
    int routines = 0;
    // Leaves isDead alone, so running out of health does not kill this enemy; the recovery step
    // can lift it from zero again.
    void healthRoutine(double dt) override {
        ++routines;
        healthRecoveryStep(dt);
    }
};

// Must run before a scene is loaded, since the JSON names components by these strings. EnableCount
// is not listed because its test adds it directly in code.
void registerTypes(engine::TypeRegistry& types) {
    engine::registerPhysicsTypes(types);
    engine::registerAnimationTypes(types);
    navigation::registerNavAgent(types);
    kits::registerCharacterKitTypes(types);
    kits::registerAiKitTypes(types);
    types.add<PatrolDriver>("PatrolDriver").field("goal", &PatrolDriver::goal);
    // Without a bind of its own it is bound as its base.
    types.add<Stubborn>("Stubborn");
}

// Several tests reach the enemy as objects[1], so Floor and Enemy must keep their order. The
// Animator sits on the child Model and has no "Hit" state, which the stagger test relies on.
const char* kArena = R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"name": "Enemy", "components": [
        {"type": "Rigidbody", "isKinematic": true},
        {"type": "CapsuleCollider", "center": [0, 1, 0]},
        {"type": "NavAgent", "radius": 0.5, "height": 2},
        {"type": "AICharacter", "sightRange": 20, "sightAngle": 90, "loseTargetDistance": 30,
         "attackRange": 3, "attackDamage": 10, "attackCooldown": 0.5, "chaseSpeed": 5, "patrolSpeed": 2}],
     "children": [
        {"name": "HitZone", "components": [{"type": "SphereCollider", "isTrigger": true, "radius": 1.5}]},
        {"name": "Model", "components": [{"type": "Animator", "controller": {
            "parameters": [{"name": "InputMagnitude", "type": "float"}, {"name": "IsGrounded", "type": "bool"}],
            "states": [{"name": "Idle"}, {"name": "Attack"}, {"name": "Death"}], "default": "Idle"}}]}]}
]})";

// A hero with a real motor on a dynamic capsule.
Json motorHero(glm::vec3 at) {
    // With rotation frozen on the three axes the dynamic capsule stays upright when something
    // pushes it.
    Json hero = Json::parse(R"({"name": "Hero", "tag": "Player", "components": [
        {"type": "Rigidbody", "mass": 80, "freezeRotationX": true, "freezeRotationY": true, "freezeRotationZ": true},
        {"type": "CapsuleCollider", "center": [0, 1, 0]},
        {"type": "ThirdPersonMotor"}]})");
    hero["position"] = {at.x, at.y, at.z};
    return hero;
}

// Just a tagged point: enough to be seen and chased.
Json plainHero(glm::vec3 at) {
    return {{"name", "Hero"}, {"tag", "Player"}, {"position", {at.x, at.y, at.z}}};
}

// The kinematic Rigidbody is all that sets a moving block apart from static geometry, and sight
// treats the two differently.
Json block(const char* name, glm::vec3 at, glm::vec3 size, bool moving) {
    Json components = Json::array({{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}});
    if (moving) components.push_back({{"type", "Rigidbody"}, {"isKinematic", true}});
    return {{"name", name}, {"position", {at.x, at.y, at.z}}, {"components", components}};
}

// Returns a reference into the scene, so callers can override one field or assign a whole new
// component in place. It searches top-level objects only, not their children, and throws when
// nothing matches, so a mistyped name fails the test instead of leaving the scene unchanged.
Json& component(Json& scene, std::string_view object, std::string_view type) {
    for (Json& o : scene["objects"])
        if (o["name"] == object)
            for (Json& c : o["components"])
                if (c["type"] == type) return c;
    throw std::logic_error("no such component in the test scene");
}

// The arena with extra objects and field overrides, loaded, on a walkable floor.
struct Arena {
    TestWorld tw;

    // Types and the navigation source have to be in place before load() creates the components
    // that need them. The scene is copied out as text here, so editing the Json afterwards has no
    // effect on the arena.
    explicit Arena(Json scene) : tw(engine::InlineScenes().scene("Main", scene.dump())) {
        registerTypes(tw->types());
        // The walkable box repeats the Floor collider's numbers: the same centre and half of 200 x
        // 1 x 200. Blocks added to a scene are not part of it, so they can hide the hero but do
        // not change the agent's paths.
        navigation::ensureNavigation(tw.world()).setGeometrySource([](engine::World&) {
            navigation::NavGeometry floor;
            floor.addBox({0, -0.5f, 0}, {100, 0.5f, 100});
            return floor;
        });
        tw.load("Main");
    }

    // Extra objects go after the ones in kArena, which keeps the enemy at index 1.
    static Json scene(std::initializer_list<Json> extra = {}) {
        Json s = Json::parse(kArena);
        for (const Json& o : extra) s["objects"].push_back(o);
        return s;
    }

    // The path must exist, as the result of find() is dereferenced unchecked; the accessors below
    // also need their component to be present.
    engine::GameObject& object(const char* path) { return *tw->find(path); }
    AICharacter& ai() { return *object("Enemy").getComponent<AICharacter>(); }
    navigation::NavAgent& agent() { return *object("Enemy").getComponent<navigation::NavAgent>(); }
    engine::Animator& animator() { return *object("Enemy/Model").getComponent<engine::Animator>(); }
    kits::ThirdPersonMotor& motor() { return *object("Hero").getComponent<kits::ThirdPersonMotor>(); }
    float distanceToHero() {
        return glm::distance(object("Enemy").transform().position(), object("Hero").transform().position());
    }
};

// Measures the angle from +Z, the way the enemy faces, towards +X: atAngle(40, 10) is about (6.4,
// 0, 7.7).
glm::vec3 atAngle(float degrees, float distance) {
    const float r = glm::radians(degrees);
    return {std::sin(r) * distance, 0.0f, std::cos(r) * distance};
}

TEST(AIPerception, SeesATargetInRangeInsideTheConeAndNotBehindStaticGeometry) {
    // The enemy stands at the origin facing +Z: range 20, a 90 degree cone,
    // eyes 1.5 m up.
    struct Case {
        const char* what;
        glm::vec3 heroAt;
        Json obstacle;
        bool seen;
    };
    // A null obstacle means that the case adds no block.
    const Json none;
    // A 90 degree cone reaches 45 degrees to each side, so 40 is seen and 50 is not. The high wall
    // spans 0 to 4 m and covers the eye height of 1.5. The low wall ends at 1 m: a line from the
    // eyes to the hero's feet would cross it at 0.75, so sight has to aim higher than the feet to
    // pass. The crate is tall enough to block and is seen past only because it has a Rigidbody.
    const Case cases[] = {
        {"ahead, in range", {0, 0, 10}, none, true},
        {"ahead, beyond sight range", {0, 0, 22}, none, false},
        {"inside the cone", atAngle(40, 10), none, true},
        {"outside the cone", atAngle(50, 10), none, false},
        {"behind", {0, 0, -8}, none, false},
        {"behind a wall", {0, 0, 10}, block("Wall", {0, 2, 5}, {6, 4, 1}, false), false},
        {"over a low wall", {0, 0, 10}, block("Wall", {0, 0.5f, 5}, {6, 1, 1}, false), true},
        {"past a moving crate", {0, 0, 10}, block("Crate", {0, 1.5f, 5}, {2, 3, 1}, true), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json scene = Arena::scene({plainHero(c.heroAt)});
        if (!c.obstacle.is_null()) scene["objects"].push_back(c.obstacle);
        // Each case gets a fresh arena, so a target found in one cannot carry over into the next.
        Arena arena(scene);
        arena.tw.advance(0.2);
        if (c.seen) {
            EXPECT_EQ(arena.ai().currentTarget(), &arena.object("Hero"));
            EXPECT_EQ(arena.ai().state(), State::Chase);
        } else {
            EXPECT_EQ(arena.ai().currentTarget(), nullptr);
            EXPECT_EQ(arena.ai().state(), State::Idle);
        }
    }
}

TEST(AIChase, ChasesWhatItSeesAndHandsThePatrolBackWhenItLosesIt) {
    const glm::vec3 patrolGoal{-20, 0, 0};
    // The hero starts behind the enemy and far beyond its sight range of 20, leaving the patrol
    // undisturbed at first.
    Json scene = Arena::scene({plainHero({0, 0, -45})});
    scene["objects"][1]["components"].push_back(
        {{"type", "PatrolDriver"}, {"goal", {patrolGoal.x, patrolGoal.y, patrolGoal.z}}});
    Arena arena(scene);
    engine::GameObject& enemy = arena.object("Enemy");
    engine::GameObject& hero = arena.object("Hero");

    arena.tw.advance(0.5);
    EXPECT_EQ(arena.ai().state(), State::Patrol) << "the patrol drives, nothing is seen";
    EXPECT_NEAR(glm::distance(arena.agent().destination(), patrolGoal), 0.0f, 0.5f);

    // By now the enemy has turned towards its patrol goal, so the hero is placed along its current
    // forward direction; a fixed point could fall outside the cone.
    hero.transform().setPosition(enemy.transform().position() + enemy.transform().forward() * 10.0f);
    arena.tw.advance(0.1);
    ASSERT_EQ(arena.ai().state(), State::Chase);
    EXPECT_EQ(arena.ai().currentTarget(), &hero);
    EXPECT_EQ(arena.agent().speed, arena.ai().chaseSpeed);
    // At chaseSpeed 5 one second closes about 5 of the 10 m. That clears the 2 m margin and still
    // leaves the hero outside attackRange 3, which is why the state must remain Chase.
    const float before = arena.distanceToHero();
    arena.tw.advance(1.0);
    EXPECT_LT(arena.distanceToHero(), before - 2.0f) << "closing in";
    EXPECT_EQ(arena.ai().state(), State::Chase);

    // 35 m is past loseTargetDistance (30) and also past sightRange (20), so the target is dropped
    // and cannot be picked up again at once. The destination and speed checked below must then be
    // the patrol's, not those of the chase.
    hero.transform().setPosition(enemy.transform().position() + glm::vec3(0, 0, arena.ai().loseTargetDistance + 5));
    arena.tw.advance(0.1);
    EXPECT_EQ(arena.ai().currentTarget(), nullptr) << "beyond loseTargetDistance";
    EXPECT_EQ(arena.ai().state(), State::Patrol);
    EXPECT_NEAR(glm::distance(arena.agent().destination(), patrolGoal), 0.0f, 0.5f) << "the patrol's way back";
    EXPECT_EQ(arena.agent().speed, arena.ai().patrolSpeed);
}

// While the hero is hidden (driving its car), an enemy with an alternate tag
// chases what carries it; one without waits. Back on foot, the hero is the
// target again.
TEST(AIChase, ChasesTheAlternateOnlyWhileTheTargetIsHidden) {
    for (const bool withAlternate : {true, false}) {
        SCOPED_TRACE(withAlternate ? "with an alternate tag" : "without");
        // The car stands about 12.6 m away and 18 degrees off the axis, so it could be seen from
        // the start. The first assertion therefore also shows that the hero is preferred while it
        // is visible.
        Json car = {{"name", "Car"}, {"tag", "PlayerCar"}, {"position", {4, 0, 12}}};
        Json scene = Arena::scene({plainHero({0, 0, 10}), car});
        if (withAlternate) component(scene, "Enemy", "AICharacter")["alternateTargetTag"] = "PlayerCar";
        Arena arena(scene);
        engine::GameObject& hero = arena.object("Hero");
        arena.tw.advance(0.2);
        ASSERT_EQ(arena.ai().currentTarget(), &hero);

        // Deactivating keeps the object alive, so the reference stays usable and the same hero can
        // be compared again later.
        hero.setActive(false);
        arena.tw.advance(0.8);
        if (withAlternate) {
            EXPECT_EQ(arena.ai().currentTarget(), &arena.object("Car"));
            EXPECT_EQ(arena.ai().state(), State::Chase);
        } else {
            EXPECT_EQ(arena.ai().currentTarget(), nullptr);
        }

        hero.setActive(true);
        arena.tw.advance(0.2);
        EXPECT_EQ(arena.ai().currentTarget(), &hero) << "back on foot";
    }
}

TEST(AIChase, TakesTheAgentBackWhenSomethingElseSendsItElsewhere) {
    Arena arena(Arena::scene({plainHero({0, 0, 12})}));
    arena.tw.advance(0.2);
    ASSERT_EQ(arena.ai().state(), State::Chase);
    // A patrol on the same object reaching a waypoint, say; the hero stands still.
    arena.agent().setDestination({-20, 0, -20});
    // The short run shows that the chase sends its own destination again even though the hero has
    // not moved.
    arena.tw.advance(0.05);
    EXPECT_LT(glm::distance(arena.agent().destination(), arena.object("Hero").transform().position()), 0.5f);
    // Getting from 12 m to attackRange 3 takes 9 m, or 1.8 s at chaseSpeed 5. The 2.25 s run in
    // total leave little time to spare for a detour.
    arena.tw.advance(2.0);
    EXPECT_EQ(arena.ai().state(), State::Attack);
}

TEST(AIAttack, HitsEveryCooldownFacingTheHeroAndStopsOnceTheHeroDies) {
    // The hero is about 2.06 m away, within reach, but 14 degrees to the side. Its starting dot
    // product of about 0.97 is below the 0.99 required later, so the enemy has to turn to pass.
    Arena arena(Arena::scene({motorHero({0.5f, 0, 2})}));
    AICharacter& ai = arena.ai();
    kits::ThirdPersonMotor& motor = arena.motor();
    int deaths = 0;
    motor.onDead.add([&](engine::GameObject*) { ++deaths; });
    const float full = motor.currentHealth;

    // From the first step on, a hit at once and then one per cooldown.
    const double window = 1.9;
    arena.tw.advance(window);
    // The first step is taken off because the first hit falls on it. With a 0.02 s step this gives
    // floor(1.88 / 0.5) + 1 = 4 hits, or 40 damage.
    const int hits = static_cast<int>(std::floor((window - engine::Time::fixedDeltaTime) / ai.attackCooldown)) + 1;
    EXPECT_FLOAT_EQ(motor.currentHealth, full - static_cast<float>(hits) * ai.attackDamage);
    EXPECT_EQ(ai.state(), State::Attack);
    EXPECT_TRUE(arena.agent().isStopped()) << "stands while it hits";
    const glm::vec3 toHero = glm::normalize(arena.object("Hero").transform().position() -
                                            arena.object("Enemy").transform().position());
    EXPECT_GT(glm::dot(arena.object("Enemy").transform().forward(), toHero), 0.99f);
    EXPECT_EQ(arena.animator().currentStateName(), "Attack");

    motor.currentHealth = ai.attackDamage * 1.5f;  // two more hits
    // The 15 health left goes to 5 and then runs out, within about a second at this cooldown. The
    // remaining time would expose a second death event or an attack on the dead hero.
    arena.tw.advance(3.0);
    EXPECT_TRUE(motor.isDead());
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(ai.currentTarget(), nullptr) << "a dead hero is let go";
    EXPECT_NE(ai.state(), State::Attack);
}

TEST(AIHold, AHeldEnemyStandsAndSparesTheHeroUntilLetGo) {
    Arena arena(Arena::scene({motorHero({0, 0, 10})}));
    AICharacter& ai = arena.ai();
    const float full = arena.motor().currentHealth;
    arena.tw.advance(0.2);
    ASSERT_EQ(ai.state(), State::Chase);

    ai.setHeld(true);
    // One frame lets the hold take effect before the position is recorded, so the movement
    // measured afterwards is only what happens while held.
    arena.tw.frame();
    const glm::vec3 heldAt = arena.object("Enemy").transform().position();
    arena.tw.advance(5.0);
    EXPECT_LT(glm::distance(arena.object("Enemy").transform().position(), heldAt), 0.05f) << "it holds its ground";
    EXPECT_EQ(ai.state(), State::Idle);
    EXPECT_TRUE(arena.agent().isStopped());
    EXPECT_FLOAT_EQ(arena.animator().getFloat("InputMagnitude"), 0.0f) << "and idles";
    // At 1.5 m straight ahead the hero is well inside attackRange 3. Three seconds at a 0.5 s
    // cooldown would bring about six hits if the hold did not prevent them.
    arena.object("Hero").transform().setPosition(heldAt + glm::vec3(0, 0, 1.5f));
    arena.tw.advance(3.0);
    EXPECT_FLOAT_EQ(arena.motor().currentHealth, full) << "no hit, even in reach";

    ai.setHeld(false);
    arena.tw.advance(0.5);
    EXPECT_EQ(ai.state(), State::Attack);
    EXPECT_LT(arena.motor().currentHealth, full);

    ai.setHeld(true);
    // Health is set directly, without takeDamage(), so death here depends on the health routine
    // still running during the hold.
    ai.currentHealth = 0.0f;
    arena.tw.advance(0.1);
    EXPECT_EQ(ai.state(), State::Dead) << "death goes on while held";
}

// The hold has to remember whether it stopped the agent itself. If something else had stopped it
// already, letting go must leave it stopped.
TEST(AIHold, LettingGoRestartsOnlyTheAgentTheHoldStopped) {
    for (const bool stoppedBefore : {false, true}) {
        SCOPED_TRACE(stoppedBefore ? "stopped before the hold" : "driving before the hold");
        Json scene = Arena::scene({plainHero({0, 0, -45})});
        // The goal is 20 m away, about 10 s at patrolSpeed 2, so the agent cannot have stopped by
        // arriving during this short test.
        scene["objects"][1]["components"].push_back({{"type", "PatrolDriver"}, {"goal", {-20, 0, 0}}});
        Arena arena(scene);
        arena.tw.advance(0.3);
        if (stoppedBefore) arena.agent().stop();
        arena.ai().setHeld(true);
        arena.tw.advance(0.5);
        EXPECT_TRUE(arena.agent().isStopped());
        arena.ai().setHeld(false);
        arena.tw.advance(0.5);
        EXPECT_EQ(arena.agent().isStopped(), stoppedBefore);
        EXPECT_EQ(arena.ai().state(), stoppedBefore ? State::Idle : State::Patrol);
    }
}

TEST(AIHealth, RecoveryStepCountsTheDelayDownThenClampsOrLerpsTowardMax) {
    // No scene is loaded and no time is advanced: the step is called by hand with a chosen dt, so
    // nothing else changes the health in between.
    TestWorld tw;
    registerTypes(tw->types());
    AICharacter& ai = tw->createObject("Enemy").addComponent<AICharacter>();
    struct Case {
        const char* what;
        float health, delay, recovery, dt;
        float healthAfter, delayAfter;
    };
    // While a delay is left the step only reduces it; the second case overshoots by 0.05 s, and
    // that rest is not spent on healing. The lerp case gives 50 + (100 - 50) x 0.2 = 60. With
    // recovery 100 the factor would be 10, and clamping it to 1 stops at the maximum rather than
    // far above it.
    const Case cases[] = {
        {"delay counts down first", 50, 0.5f, 2, 0.1f, 50, 0.4f},
        {"delay ends at zero", 50, 0.05f, 2, 0.1f, 50, 0},
        {"above max drops to it", 150, 0, 2, 0.1f, 100, 0},
        {"below max lerps by recovery x dt", 50, 0, 2, 0.1f, 50 + 50 * 0.2f, 0},
        {"the factor is clamped to 1", 50, 0, 100, 0.1f, 100, 0},
        {"no recovery, no change", 50, 0, 0, 0.1f, 50, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The same component serves all cases, so every input is set again before each step.
        ai.maxHealth = 100;
        ai.currentHealth = c.health;
        ai.currentHealthRecoveryDelay = c.delay;
        ai.healthRecovery = c.recovery;
        ai.healthRecoveryStep(c.dt);
        EXPECT_NEAR(ai.currentHealth, c.healthAfter, 1e-4f);
        EXPECT_NEAR(ai.currentHealthRecoveryDelay, c.delayAfter, 1e-6f);
    }

    // The cases leave the running delay at zero, so the 2 read below must come from takeDamage().
    ai.healthRecoveryDelay = 2;
    ai.currentHealth = 100;
    ai.takeDamage(30);
    EXPECT_EQ(ai.currentHealth, 70);
    EXPECT_EQ(ai.currentHealthRecoveryDelay, 2) << "a hit restarts the delay";
}

TEST(AIHealth, TheDefaultRoutineMarksDeadAndASubclassRoutineReplacesIt) {
    Json scene = Arena::scene();
    component(scene, "Enemy", "AICharacter")["maxHealth"] = 250;
    // The copy already carries the maxHealth of 250, but the loop below replaces the whole
    // AICharacter entry, so the Stubborn enemy keeps its own default maximum.
    Json stubborn = scene["objects"][1];
    stubborn["name"] = "Stubborn";
    stubborn["position"] = {10, 0, 0};
    // Without children this enemy has no Animator and no hit zone; its health logic has to work
    // without them.
    stubborn["children"] = Json::array();
    for (Json& c : stubborn["components"])
        if (c["type"] == "AICharacter") c = {{"type", "Stubborn"}, {"currentHealth", 40}, {"healthRecovery", 1}};
    scene["objects"].push_back(stubborn);
    Arena arena(scene);
    AICharacter& plain = arena.ai();
    auto& custom = *arena.object("Stubborn").getComponent<Stubborn>();
    EXPECT_EQ(plain.currentHealth, 250) << "starts at maxHealth";
    EXPECT_EQ(custom.currentHealth, 40) << "unless the scene sets it";

    // Both enemies are brought to exactly zero. The mark is set by the health routine in a later
    // step, which is why isDead is read once before time advances and once after.
    plain.takeDamage(plain.currentHealth);
    custom.takeDamage(custom.currentHealth);
    EXPECT_FALSE(plain.isDead) << "taking damage does not mark dead";
    arena.tw.advance(0.1);
    EXPECT_TRUE(plain.isDead);
    EXPECT_EQ(plain.state(), State::Dead);
    EXPECT_FALSE(custom.isDead) << "its own routine decides";
    EXPECT_NE(custom.state(), State::Dead);
    EXPECT_GT(custom.routines, 0);
    // Climbing above zero within 0.1 s also requires the default healthRecoveryDelay to be shorter
    // than that, because the hit restarted it.
    EXPECT_GT(custom.currentHealth, 0) << "and it still recovers through healthRecoveryStep";
}

TEST(AIDeath, TheDeadMarkStartsTheDeathBehaviourOnce) {
    Json scene = Arena::scene({motorHero({0, 0, 2})});
    // A falling body this time, which must not drop through the floor.
    component(scene, "Enemy", "Rigidbody") = {{"type", "Rigidbody"}, {"freezeRotationX", true},
                                              {"freezeRotationY", true}, {"freezeRotationZ", true}};
    Arena arena(scene);
    AICharacter& ai = arena.ai();
    engine::GameObject& enemy = arena.object("Enemy");
    auto& body = *enemy.getComponent<engine::CapsuleCollider>();
    auto& zone = *enemy.findChild("HitZone")->getComponent<engine::SphereCollider>();
    arena.tw.advance(0.2);
    ASSERT_EQ(ai.state(), State::Attack);

    // Health is left as it is: the mark alone must be enough to start the death behaviour.
    ai.isDead = true;
    arena.tw.advance(0.1);
    EXPECT_EQ(ai.state(), State::Dead);
    EXPECT_TRUE(arena.agent().isStopped());
    EXPECT_FALSE(body.enabled()) << "no longer blocks";
    EXPECT_TRUE(zone.enabled()) << "its trigger volume stays for damage zones";
    // The body collider is off now, so a body still under gravity would sink through the floor.
    // Free fall would cover nearly 5 m in the second that follows, against the 0.05 m allowed.
    EXPECT_TRUE(enemy.getComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_EQ(arena.animator().currentStateName(), "Death");
    const float heroHealth = arena.motor().currentHealth;
    const float height = enemy.transform().position().y;
    arena.tw.advance(1.0);
    EXPECT_NEAR(enemy.transform().position().y, height, 0.05f) << "held up without its colliders";

    // Undone by hand, it is not redone: the behaviour ran once.
    body.setEnabled(true);
    arena.agent().resume();
    arena.animator().play("Idle");
    arena.tw.advance(2.0);
    EXPECT_TRUE(body.enabled());
    EXPECT_FALSE(arena.agent().isStopped());
    EXPECT_EQ(arena.animator().currentStateName(), "Idle");
    EXPECT_EQ(arena.motor().currentHealth, heroHealth) << "no more attacks";
    EXPECT_EQ(ai.currentTarget(), nullptr);
}

// Counts how often its object comes on.
struct EnableCount : engine::Component {
    // Counting activations tells a restarted effect from one that was simply left on, which
    // activeSelf() cannot show.
    int times = 0;

protected:
    void onEnable() override { ++times; }
};

TEST(AIEffects, EachHitSwitchesTheHitEffectOnAfreshAndTheDeathBehaviourSwitchesOnTheDeathEffect) {
    Json scene = Arena::scene();
    for (Json& o : scene["objects"])
        if (o["name"] == "Enemy") {
            // Both effects start inactive, so whatever turns them on during the test is the
            // enemy's doing.
            o["children"].push_back({{"name", "Sparks"}, {"active", false}});
            o["children"].push_back({{"name", "Burst"}, {"active", false}});
        }
    component(scene, "Enemy", "AICharacter")["hitEffect"] = "Enemy/Sparks";
    component(scene, "Enemy", "AICharacter")["deathEffect"] = "Enemy/Burst";
    Arena arena(scene);
    AICharacter& ai = arena.ai();
    engine::GameObject& sparks = *arena.object("Enemy").findChild("Sparks");
    engine::GameObject& burst = *arena.object("Enemy").findChild("Burst");
    // Added while Sparks is still inactive, so the count starts at zero and the first hit makes it
    // one.
    auto& comings = sparks.addComponent<EnableCount>();
    ai.takeDamage(10);
    EXPECT_TRUE(sparks.activeSelf());
    // The object is already active here; the count reaches two only if it is switched off and on
    // again.
    ai.takeDamage(10);
    EXPECT_EQ(comings.times, 2) << "the second hit starts it over while it is still on";
    ai.takeDamage(0);
    EXPECT_EQ(comings.times, 2) << "no damage, no sparks";
    EXPECT_FALSE(burst.activeSelf());
    ai.takeDamage(ai.currentHealth);
    arena.tw.advance(0.1);
    ASSERT_EQ(ai.state(), State::Dead);
    EXPECT_TRUE(burst.activeSelf());
}

TEST(AIEffects, ABlowItStaysUpAfterStaggersItWhereTheControllerHasAHitState) {
    Json scene = Arena::scene();
    for (Json& o : scene["objects"])
        if (o["name"] == "Enemy")
            for (Json& c : o["children"])
                if (c["name"] == "Model") c["components"][0]["controller"]["states"].push_back({{"name", "Hit"}});
    Arena arena(scene);
    AICharacter& ai = arena.ai();
    ASSERT_EQ(arena.animator().currentStateName(), "Idle");
    // No time is advanced before the check, so the stagger must be played within takeDamage()
    // itself.
    ai.takeDamage(10);
    EXPECT_EQ(arena.animator().currentStateName(), "Hit");

    // Back to Idle first, so that a stagger wrongly played by the killing blow would show up as
    // "Hit".
    arena.animator().play("Idle");
    ai.takeDamage(ai.currentHealth);
    EXPECT_EQ(arena.animator().currentStateName(), "Idle") << "a killing blow leaves the fall to the death behaviour";
    arena.tw.advance(0.1);
    EXPECT_EQ(arena.animator().currentStateName(), "Death");

    // Without a "Hit" state a blow changes nothing, and warns of nothing.
    Arena plain(Arena::scene());
    plain.tw.log().capture();
    plain.ai().takeDamage(10);
    EXPECT_EQ(plain.animator().currentStateName(), "Idle");
    EXPECT_FALSE(plain.tw.log().contains("Hit"));
}

}  // namespace
