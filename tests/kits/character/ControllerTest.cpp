/*
 * Puts a third-person character into small physics worlds and checks how it moves, fights,
 * animates and takes damage. Each test stands a hero on a floor, lets the world settle, drives it
 * with held keys or direct calls, and steps frames before looking at the result. The attack tests
 * share a rig whose fist already overlaps its target, so a blow lands or not by when the
 * controller switches the fist on. Table-driven tests build a fresh world for each row, so no
 * stamina, damage or held key carries over.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/SphereCollider.h"
#include "kits/character/CharacterFixtures.h"

using character_test::CharacterWorld;
using character_test::HitCounter;
using kits::ThirdPersonController;
using kits::ThirdPersonInput;

namespace {

// Drops the height and scales the rest to length one. The input needs some horizontal part: a
// purely vertical vector would be divided by a length of zero.
glm::vec3 flatUnit(const glm::vec3& v) { return glm::normalize(glm::vec3(v.x, 0.0f, v.z)); }

TEST(Controller, WalkingForwardFollowsTheCameraAndTurnsToFaceIt) {
    for (const float yaw : {90.0f, -135.0f}) {
        SCOPED_TRACE(yaw);
        CharacterWorld cw;
        cw.ground();
        auto& hero = cw.hero<ThirdPersonController, ThirdPersonInput>({0.0f, 0.0f, 0.0f});
        engine::GameObject& view = cw.tw->createObject("View");
        // Tilted down like a real camera: only its heading counts.
        view.transform().setEulerAngles({25.0f, yaw, 0.0f});
        hero.gameObject().getComponent<ThirdPersonInput>()->cameraObject = &view;
        cw.settle();
        const glm::vec3 start = hero.transform().position();

        cw.hold("w", true);
        cw.tw.advance(1.5);
        const glm::vec3 heading = flatUnit(view.transform().forward());
        const glm::vec3 moved = hero.transform().position() - start;
        // The displacement covers the whole walk, including any turn at the start, so it gets
        // about 8 degrees of slack; the final facing gets under 3.
        EXPECT_GT(glm::dot(flatUnit(moved), heading), 0.99f);
        EXPECT_GT(glm::dot(flatUnit(hero.transform().forward()), heading), 0.999f);
        EXPECT_FLOAT_EQ(hero.inputMagnitude, 1.0f);
        EXPECT_NEAR(glm::length(hero.rigidbody()->velocity()), hero.runningSpeed, 0.02f * hero.runningSpeed);
        EXPECT_NEAR(hero.transform().up().y, 1.0f, 1e-4f) << "the body never tips over";
    }
}

TEST(Controller, PlayerInputIsIgnoredWhileLockedDeadOrTimeIsStopped) {
    enum class Block { None, Locked, Dead, Stopped };
    // None is the control row: it proves that these keys do reach the hero, without which the
    // blocked rows could pass for the wrong reason.
    for (const Block block : {Block::None, Block::Locked, Block::Dead, Block::Stopped}) {
        SCOPED_TRACE(static_cast<int>(block));
        CharacterWorld cw;
        cw.ground();
        auto& hero = cw.hero<ThirdPersonController, ThirdPersonInput>({0.0f, 0.0f, 0.0f});
        cw.settle();
        if (block == Block::Locked) hero.lockInput = true;
        if (block == Block::Dead) hero.takeDamage(hero.maxHealth);
        if (block == Block::Stopped) cw.world().setTimeScale(0.0);
        // The keys go down only after the block is in place; a frame between the two would let the
        // input through and spoil the row.
        cw.hold("w", true);
        cw.hold("space", true);
        cw.tw.frames(3);
        const bool read = block == Block::None;
        EXPECT_EQ(hero.input.y, read ? 1.0f : 0.0f);
        EXPECT_EQ(hero.isJumping, read);
    }
}

// A hero with a fist hitbox in front of it and a target trigger right there.
struct Sparring {
    CharacterWorld cw;
    ThirdPersonController* hero = nullptr;
    engine::Collider* fist = nullptr;
    HitCounter* target = nullptr;

    Sparring() {
        cw.ground();
        hero = &cw.hero({0.0f, 0.0f, 0.0f});
        engine::GameObject& hand = cw.tw->createObject("Fist", &hero->gameObject());
        hand.setTag("E_Plane");
        // The fist reaches from z = 0.65 to 1.15 and the dummy's box from 0.9 to 1.3, so they
        // overlap without any movement by the hero.
        hand.transform().setLocalPosition({0.0f, 1.2f, 0.9f});
        auto& sphere = hand.addComponent<engine::SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 0.25f;
        fist = &sphere;
        engine::GameObject& dummy = cw.tw->createObject("Dummy");
        dummy.transform().setPosition({0.0f, 1.2f, 1.1f});
        auto& box = dummy.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        box.size = glm::vec3(0.4f);
        target = &dummy.addComponent<HitCounter>();
        cw.settle();
    }

    // Frames until the attack is over; whether the fist was on meanwhile.
    bool finishAttack() {
        bool on = false;
        // The frame limit keeps an attack that never ends from hanging the test. With no attack
        // running, the loop is skipped and the result is false.
        for (int i = 0; i < 300 && hero->isAttacking(); ++i) {
            cw.tw.frame();
            on = on || fist->enabled();
        }
        cw.tw.frames(5);
        return on;
    }
};

TEST(Controller, AnAttackSwitchesTheFistOnForItsHitWindowAndItLandsOnce) {
    Sparring s;
    EXPECT_FALSE(s.fist->enabled()) << "hitboxes start off";
    EXPECT_EQ(s.target->hits, 0);

    s.hero->lightAttack();
    ASSERT_TRUE(s.hero->isAttacking());
    // The window's start is a fraction of the attack's length: 0.3 of 0.5 s is 0.15 s with the
    // defaults. Stopping two frames short leaves room for rounding to whole frames.
    const float open = s.hero->hitWindowBegin * s.hero->lightAttackTime;
    s.cw.tw.advance(open - 2 * CharacterWorld::kFrame);
    EXPECT_FALSE(s.fist->enabled()) << "not before the window";
    EXPECT_EQ(s.target->hits, 0);
    EXPECT_TRUE(s.finishAttack());
    EXPECT_FALSE(s.fist->enabled());
    EXPECT_EQ(s.target->hits, 1);

    s.hero->strongAttack();
    EXPECT_EQ(s.hero->currentAttack(), ThirdPersonController::kStrongAttack);
    EXPECT_TRUE(s.finishAttack());
    EXPECT_EQ(s.target->hits, 2);
    // Both kinds of blow cost the same. Recovery is left on here, so the exact figure also demands
    // that nothing has been regained by this point.
    EXPECT_FLOAT_EQ(s.hero->currentStamina, s.hero->maxStamina - 2 * s.hero->attackStamina);
}

TEST(Controller, LightAttacksChainUpToThreeWhenPressedOnceTheBlowLands) {
    struct Press {
        float at;  // seconds after the first
        bool strong = false;
    };
    struct Case {
        const char* name;
        std::vector<Press> presses;
        std::vector<int> attacks;
    };
    const int strong = ThirdPersonController::kStrongAttack;
    // With the defaults an attack lasts 0.5 s and its blow lands at 0.15 s.
    const Case cases[] = {
        {"one press", {{0.0f}}, {1}},
        {"chained", {{0.0f}, {0.25f}}, {1, 2}},
        {"too early to chain", {{0.0f}, {0.05f}}, {1}},
        {"three at most", {{0.0f}, {0.25f}, {0.75f}, {1.25f}}, {1, 2, 3}},
        {"after the end starts again", {{0.0f}, {0.7f}}, {1, 1}},
        {"strong waits for its turn", {{0.0f}, {0.2f, true}, {0.7f, true}}, {1, strong}},
    };
    // In the row with four presses, and with attacks running back to back, those at 0.25, 0.75 and
    // 1.25 s each fall 0.25 s into an attack, after its blow. The first two call up attacks 2 and
    // 3; the last finds the chain full and adds nothing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sparring s;
        // The press times in the table are worked out from these two defaults, so a changed
        // default stops the test here instead of failing rows in confusing ways.
        ASSERT_EQ(s.hero->lightAttackTime, 0.5f);
        ASSERT_EQ(s.hero->hitWindowBegin, 0.3f);
        s.hero->staminaRecoveryRate = 0.0f;  // so that the cost adds up
        std::vector<int> seen;
        int last = 0;
        // Records only changes, so an attack that lasts many frames is listed once. Two light
        // attacks in a row still count twice because the value returns to 0 between them: 1, 0, 1.
        const auto look = [&] {
            if (s.hero->currentAttack() == last) return;
            last = s.hero->currentAttack();
            seen.push_back(last);
        };
        std::size_t next = 0;
        for (int frame = 0; frame < 180; ++frame) {
            const float now = frame * CharacterWorld::kFrame;
            // The small slack lets a press due at 0.25 s fire on its own frame even if the
            // multiplication lands just below it. At most one press is made per frame.
            if (next < c.presses.size() && now + 1e-4f >= c.presses[next].at) {
                if (c.presses[next].strong) {
                    s.hero->strongAttack();
                } else {
                    s.hero->lightAttack();
                }
                ++next;
            }
            look();
            s.cw.tw.frame();
            look();
        }
        std::erase(seen, 0);
        EXPECT_EQ(seen, c.attacks);
        // Stamina is charged per attack started, so ignored presses must cost nothing: the four
        // presses of the longest row pay for three attacks.
        EXPECT_FLOAT_EQ(s.hero->currentStamina,
                        s.hero->maxStamina - static_cast<float>(c.attacks.size()) * s.hero->attackStamina);
    }
}

TEST(Controller, DrivesTheAnimatorAndShrugsOffStatesItLacks) {
    CharacterWorld cw;
    cw.ground();
    auto& hero = cw.hero<ThirdPersonController, ThirdPersonInput>({0.0f, 0.0f, 0.0f});
    auto& animator = hero.gameObject().addComponent<engine::Animator>();
    // No "Roll" state: rolling must still work.
    animator.controller.inlineController =
        std::make_shared<engine::AnimatorController>(engine::AnimatorController::fromJson(engine::Json::parse(R"({
        "parameters": [
            {"name": "InputMagnitude", "type": "float"}, {"name": "InputHorizontal", "type": "float"},
            {"name": "InputVertical", "type": "float"}, {"name": "IsGrounded", "type": "bool"},
            {"name": "IsCrouching", "type": "bool"}, {"name": "IsStrafing", "type": "bool"},
            {"name": "IsSprinting", "type": "bool"}],
        "states": [{"name": "Idle"}, {"name": "Jump"}, {"name": "Attack1"}, {"name": "Death"}]})")));
    cw.settle();
    EXPECT_TRUE(animator.getBool("IsGrounded"));

    cw.hold("d", true);
    cw.hold("left shift", true);
    cw.tw.advance(0.3);
    EXPECT_FLOAT_EQ(animator.getFloat("InputMagnitude"), 1.5f);
    EXPECT_FLOAT_EQ(animator.getFloat("InputHorizontal"), 1.0f);
    EXPECT_FLOAT_EQ(animator.getFloat("InputVertical"), 0.0f);
    EXPECT_TRUE(animator.getBool("IsSprinting"));
    cw.hold("d", false);
    cw.hold("left shift", false);
    cw.tw.advance(0.5);

    hero.lightAttack();
    EXPECT_EQ(animator.currentStateName(), "Attack1");
    cw.tw.advance(1.0);
    hero.roll();
    EXPECT_TRUE(hero.isRolling);
    EXPECT_TRUE(cw.tw.log().contains("Roll"));
    cw.tw.advance(1.5);
    hero.jump();
    EXPECT_EQ(animator.currentStateName(), "Jump");
    // The animator's state changes inside jump(), but the hero needs a few frames to leave the
    // floor before IsGrounded can drop.
    cw.tw.frames(3);
    EXPECT_FALSE(animator.getBool("IsGrounded"));
    hero.takeDamage(hero.maxHealth);
    EXPECT_EQ(animator.currentStateName(), "Death");
}

// A blow staggers the hero only where nothing is cut short: standing or
// running on the ground, not in the air, in a blow or in a power's state.
TEST(Controller, ABlowStaggersOnlyAHeroStandingFreeOnTheGround) {
    struct Case {
        const char* name;
        void (*before)(ThirdPersonController&, engine::Animator&, CharacterWorld&);
        const char* expected;
    };
    const Case cases[] = {
        {"standing", [](ThirdPersonController&, engine::Animator&, CharacterWorld&) {}, "Hit"},
        {"attacking", [](ThirdPersonController& h, engine::Animator&, CharacterWorld&) { h.lightAttack(); },
         "Attack1"},
        {"airborne",
         [](ThirdPersonController& h, engine::Animator&, CharacterWorld& cw) {
             h.jump();
             cw.tw.frames(3);
         },
         "Jump"},
        {"in a power", [](ThirdPersonController&, engine::Animator& a, CharacterWorld&) { a.crossFade("Power", 0.1); },
         "Power"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharacterWorld cw;
        cw.ground();
        auto& hero = cw.hero<ThirdPersonController>({0.0f, 0.0f, 0.0f});
        auto& animator = hero.gameObject().addComponent<engine::Animator>();
        animator.controller.inlineController = std::make_shared<engine::AnimatorController>(
            engine::AnimatorController::fromJson(engine::Json::parse(R"({
            "parameters": [{"name": "IsGrounded", "type": "bool", "default": true}],
            "states": [{"name": "Idle"}, {"name": "Jump"}, {"name": "Attack1"}, {"name": "Hit"},
                       {"name": "Power"}]})")));
        cw.settle();
        c.before(hero, animator, cw);
        // One point of damage leaves the hero alive, so death plays no part in the result. No
        // frame runs before the check: the state has to change, or hold, within this call.
        hero.takeDamage(1.0f);
        EXPECT_EQ(animator.currentStateName(), c.expected);
        EXPECT_GT(hero.currentHealth, 0.0f);
    }
}

}  // namespace
