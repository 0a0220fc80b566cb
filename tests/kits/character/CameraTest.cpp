/*
 * Checks a third-person camera by running it in a small physics world and reading back its
 * position, angles, distance and lift. Each test places a hero without a motor, adds a camera that
 * picks the object named "Hero" as its target, and steps frames; walls are moved or switched off
 * between steps to make the camera react. Checks after a single frame demand an immediate
 * reaction, while those after a second or more give the camera time to ease into place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kits/character/CharacterFixtures.h"
#include "kits/character/ThirdPersonCamera.h"

using character_test::CharacterWorld;
using kits::ThirdPersonCamera;

namespace {

// Picks the object named "Hero" and notes what init saw.
class PickingCamera : public ThirdPersonCamera {
public:
    std::vector<std::string> journal;

protected:
    void chooseTarget() override {
        journal.push_back("chooseTarget");
        target = world().find("Hero");
    }
    // Notes the target before the base init runs, so the entry shows whether it had already been
    // chosen by then.
    void init() override {
        journal.push_back(target ? "init with target" : "init without target");
        ThirdPersonCamera::init();
    }
};

engine::GameObject& standingHero(CharacterWorld& cw, const glm::vec3& at, float yaw) {
    engine::GameObject& hero = cw.tw->createObject("Hero");
    hero.transform().setPosition(at);
    hero.transform().setEulerAngles({0.0f, yaw, 0.0f});
    // A static capsule: the camera's pivot sits inside it.
    hero.addComponent<engine::CapsuleCollider>().center = {0.0f, 1.0f, 0.0f};
    return hero;
}

// The unobstructed camera position: up from the target's feet to the pivot, then back along the
// camera's own view direction. With pitch and yaw 0 that is straight along -Z; yaw 90 puts it on
// the -X side, and a positive pitch raises it, as the view then tilts down.
glm::vec3 behind(const ThirdPersonCamera& cam, const glm::vec3& targetAt, float distance) {
    const glm::quat rotation = engine::quatFromEuler({cam.pitch(), cam.yaw(), 0.0f});
    return targetAt + glm::vec3(0.0f, cam.height, 0.0f) + rotation * glm::vec3(0.0f, 0.0f, -distance);
}

TEST(Camera, ChoosesItsTargetBeforeInitAndStartsBehindIt) {
    CharacterWorld cw;
    // Away from the origin and turned by an uneven angle, so a camera that ignored the target's
    // position or facing could not pass.
    const glm::vec3 at{3.0f, 0.0f, 4.0f};
    standingHero(cw, at, 30.0f);
    auto& cam = cw.tw->createObject("Camera").addComponent<PickingCamera>();
    // A plain camera that nothing here gives a target. It must report that and stay where it was
    // created, uninitialised.
    auto& lonely = cw.tw->createObject("Lonely Camera").addComponent<ThirdPersonCamera>();
    cw.tw.frame();

    EXPECT_EQ(cam.journal, (std::vector<std::string>{"chooseTarget", "init with target"}));
    ASSERT_TRUE(cam.initialised());
    EXPECT_NEAR(cam.yaw(), 30.0f, 1e-3f) << "behind the target's facing";
    EXPECT_NEAR(cam.pitch(), cam.initialPitch, 1e-3f);
    EXPECT_LT(glm::distance(cam.transform().position(), behind(cam, at, cam.distance)), 1e-3f);
    const glm::vec3 toPivot = glm::normalize(at + glm::vec3(0.0f, cam.height, 0.0f) - cam.transform().position());
    // A dot product of 0.9999 allows the view to be off the pivot by about 0.8 degrees.
    EXPECT_GT(glm::dot(cam.transform().forward(), toPivot), 0.9999f) << "looking at the pivot";

    EXPECT_FALSE(lonely.initialised());
    EXPECT_TRUE(cw.tw.log().contains("Character: [Lonely Camera] camera has no target"));
    EXPECT_EQ(lonely.transform().position(), glm::vec3(0.0f));
}

TEST(Camera, PullsInFrontOfAWallAtOnceAndEasesBackOutWhenItIsGone) {
    CharacterWorld cw;
    standingHero(cw, glm::vec3(0.0f), 0.0f);
    engine::GameObject& wall = cw.tw->createObject("Wall");
    // With a depth of 0.2 the wall spans z -2.6 to -2.4, so the side facing the hero is at -2.4.
    // It reaches from y -4 to 6, too tall for the camera to look over.
    wall.transform().setPosition({0.0f, 1.0f, -2.5f});
    wall.addComponent<engine::BoxCollider>().size = {10.0f, 10.0f, 0.2f};
    auto& cam = cw.tw->createObject("Camera").addComponent<PickingCamera>();
    cw.tw.frame();
    const float wallFace = -2.4f;
    EXPECT_GT(cam.transform().position().z, wallFace) << "in front of the wall from the first frame";
    EXPECT_LT(cam.currentDistance(), cam.distance);

    wall.setActive(false);
    cw.tw.advance(1.5);
    EXPECT_NEAR(cam.currentDistance(), cam.distance, 0.01f);
    // At least a metre past the wall's face, so switching the wall back on leaves the camera on
    // the wrong side of it and the single frame that follows has a real distance to make up.
    EXPECT_LT(cam.transform().position().z, wallFace - 1.0f);

    wall.setActive(true);
    cw.tw.frame();
    EXPECT_GT(cam.transform().position().z, wallFace) << "pulled in within one frame";
}

// Projects p onto the line through a and b and clamps to the ends. For a = (0, 0.5, 0), b = (0,
// 1.5, 0) and p = (0, 2.5, 0), t is 2, clamped to 1, and the distance is 1. The ends must differ,
// or the division is 0 / 0.
float distanceToSegment(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
    const glm::vec3 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::distance(p, a + ab * t);
}

TEST(Camera, TheTargetsOwnCollidersNeverPullItIn) {
    // The pivot sits inside the hero's capsule, a lone collider or one
    // carried by the hero's body.
    for (const bool withBody : {false, true}) {
        SCOPED_TRACE(withBody ? "body" : "lone collider");
        CharacterWorld cw;
        engine::GameObject& hero = standingHero(cw, glm::vec3(0.0f), 0.0f);
        hero.getComponent<engine::CapsuleCollider>()->radius = 1.0f;
        hero.getComponent<engine::CapsuleCollider>()->height = 4.0f;
        hero.getComponent<engine::CapsuleCollider>()->center = {0.0f, 2.0f, 0.0f};
        // Kinematic, so gravity does not move it; this world has no ground to hold it up.
        if (withBody) hero.addComponent<engine::Rigidbody>().isKinematic = true;
        auto& cam = cw.tw->createObject("Camera").addComponent<PickingCamera>();
        for (int i = 0; i < 30; ++i) {
            cw.tw.frame();
            // Checked on every frame, since a brief pull-in that eases out again would go unseen
            // at the end.
            ASSERT_NEAR(cam.currentDistance(), cam.distance, 1e-3f) << "frame " << i;
        }
    }
}

TEST(Camera, AWallJustBehindTheTargetLiftsItOverTheHeadNeverIntoTheBody) {
    CharacterWorld cw;
    standingHero(cw, glm::vec3(0.0f), 0.0f);
    engine::GameObject& wall = cw.tw->createObject("Wall");
    // The wall spans z -0.75 to -0.65 and y 0 to 2. The hero's capsule reaches back to z -0.5,
    // which leaves a gap of just 0.15 for the camera.
    wall.transform().setPosition({0.0f, 1.0f, -0.7f});
    wall.addComponent<engine::BoxCollider>().size = {10.0f, 2.0f, 0.1f};
    auto& cam = cw.tw->createObject("Camera").addComponent<PickingCamera>();
    // The centres of the capsule's two round ends. A point is outside the capsule exactly when it
    // is more than the radius, 0.5, from the segment between them.
    const glm::vec3 feet{0.0f, 0.5f, 0.0f};
    const glm::vec3 head{0.0f, 1.5f, 0.0f};
    for (int i = 0; i < 60; ++i) {
        cw.tw.frame();
        const glm::vec3 at = cam.transform().position();
        ASSERT_GT(distanceToSegment(at, feet, head), 0.5f) << "inside the hero at frame " << i;
        // Forbids everything beyond the wall's near face below its top, not just the wall itself:
        // the camera may get behind it only by going over.
        ASSERT_FALSE(at.z < -0.65f && at.y < 2.0f) << "inside the wall at frame " << i;
    }
    EXPECT_GT(cam.currentLift(), 0.0f);
    EXPECT_GT(cam.currentDistance(), 1.0f) << "back over the wall's top";

    wall.setActive(false);
    cw.tw.advance(2.0);
    EXPECT_NEAR(cam.currentLift(), 0.0f, 0.01f) << "down again once the wall is gone";
    EXPECT_NEAR(cam.currentDistance(), cam.distance, 0.01f);
}

TEST(Camera, ThePulledInCameraRisesOverTheTargetTheNearerTheWall) {
    float lifts[3] = {};
    const float walls[3] = {-4.0f, -1.6f, -0.7f};  // far, near its back, at its back
    for (int i = 0; i < 3; ++i) {
        CharacterWorld cw;
        standingHero(cw, glm::vec3(0.0f), 0.0f);
        engine::GameObject& wall = cw.tw->createObject("Wall");
        wall.transform().setPosition({0.0f, 1.0f, walls[i]});
        wall.addComponent<engine::BoxCollider>().size = {10.0f, 2.0f, 0.1f};
        auto& cam = cw.tw->createObject("Camera").addComponent<PickingCamera>();
        // Time for the lift to build up. Each wall gets its own world, so no lift carries over
        // from the wall before.
        cw.tw.advance(1.0);
        lifts[i] = cam.currentLift();
    }
    // Exactly zero, without a tolerance: a distant wall must not cause even a slight rise.
    EXPECT_EQ(lifts[0], 0.0f) << "a wall well behind leaves it level";
    EXPECT_GT(lifts[1], 0.0f) << "near the target's back it rises";
    EXPECT_GT(lifts[2], lifts[1]) << "and more the nearer the wall";
}

TEST(Camera, SwingsBehindAMovingTargetOnlyAfterTheLookInputHasRested) {
    struct Case {
        const char* what;
        bool moving;
        bool looking;
        float heading;  // turned to over the first half second, moving that way
        bool follows;
    };
    // The camera starts at yaw 0, behind a hero facing +Z. Halfway through its turn the 180 degree
    // case faces 90 degrees, just like the first case at its end, yet it already moves towards the
    // camera, so the facing alone must not start a swing.
    for (const Case c : {Case{"moving", true, false, 90.0f, true}, Case{"standing", false, false, 90.0f, false},
                         Case{"moving while looking", true, true, 90.0f, false},
                         Case{"running at the camera", true, false, 170.0f, false},
                         Case{"turning round to run back", true, false, 180.0f, false}}) {
        SCOPED_TRACE(c.what);
        CharacterWorld cw;
        engine::GameObject& hero = standingHero(cw, glm::vec3(0.0f), 0.0f);
        auto& cam = cw.tw->createObject("Camera").addComponent<PickingCamera>();
        cw.tw.frame();
        const glm::vec3 way = engine::quatFromEuler({0.0f, c.heading, 0.0f}) * glm::vec3(0.0f, 0.0f, 1.0f);
        for (int i = 0; i < 240; ++i) {
            // Turning as the motor does (A/D, or back through a side), moving the wanted way at once.
            hero.transform().setEulerAngles({0.0f, c.heading * std::min(1.0f, i / 30.0f), 0.0f});
            if (c.moving) hero.transform().setPosition(hero.transform().position() + way * 0.1f);
            // A tiny vertical movement counts as look input on each frame but gives no yaw of its
            // own, so a change in yaw could come only from following.
            if (c.looking) cw.input->addMouseDelta({0.0f, 0.01f});
            cw.tw.frame();
        }
        if (c.follows) EXPECT_NEAR(cam.yaw(), c.heading, 2.0f);
        else EXPECT_NEAR(cam.yaw(), 0.0f, 2.0f);
    }
}

TEST(Camera, TheMouseOrbitsAndThePitchStaysWithinItsLimits) {
    CharacterWorld cw;
    standingHero(cw, glm::vec3(0.0f), 0.0f);
    auto& cam = cw.tw->createObject("Camera").addComponent<PickingCamera>();
    cw.tw.frame();
    const float yaw = cam.yaw();
    cw.input->addMouseDelta({100.0f, 0.0f});
    cw.tw.frame();
    // The whole turn must be there after one frame, so mouse movement is not eased in.
    EXPECT_NEAR(cam.yaw() - yaw, 100.0f * ThirdPersonCamera::kMouseDegrees * cam.xMouseSensitivity, 1e-3f);

    // The first push runs to the upper limit; the second then has to cross the full range in a
    // single frame.
    for (const float push : {-10000.0f, 10000.0f}) {
        cw.input->addMouseDelta({0.0f, push});
        cw.tw.frame();
        // Pushing up looks up, down to the lower limit.
        EXPECT_FLOAT_EQ(cam.pitch(), push > 0.0f ? cam.yMinLimit : cam.yMaxLimit);
    }
}

}  // namespace
