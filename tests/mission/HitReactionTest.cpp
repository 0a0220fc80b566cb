/*
 * Drives HitReaction through real physics steps: a blow is teleported into the enemy's trigger,
 * the world is stepped until the enemy flashes, and the marks of the hit are then read off the
 * scene. Both tests build their own MissionWorld from kScene, register the render types and only
 * then load. Within a test the blows land one after another on the same enemy, so the fist is
 * taken back to its starting place before the second blow is struck.
 */
#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "MissionWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "mission/HitReaction.h"

using mission::HitReaction;
using mission_test::MissionWorld;

namespace {

// An enemy standing at the origin (its middle 1 over its feet, its hit zone
// round that) and three blows away from it: a fist, a bolt with its own
// burst and a slam that throws.
const char* const kScene = R"([
    {"name": "Enemy", "components": [
        {"type": "EnemyCharacter", "maxHealth": 1000},
        {"type": "HitReaction", "body": "Enemy/Model", "sparks": "Enemy/Sparks", "middle": 1, "reach": 0.5,
         "throwShare": 0.5}],
     "children": [
        {"name": "Model", "components": [{"type": "MeshRenderer"}]},
        {"name": "HitZone", "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2], "center": [0, 1, 0]},
            {"type": "dec_health"}]},
        {"name": "Sparks", "active": false}]},
    {"name": "Fist", "tag": "E_Plane", "position": [20, 1, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.3}]},
    {"name": "Bolt", "tag": "E_Plane", "position": [-20, 1, 0], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.3},
        {"type": "HitImpact", "burst": "Bolt/Burst"}],
     "children": [{"name": "Burst", "active": false}]},
    {"name": "Slam", "tag": "E_Plane", "position": [0, 1, 20], "components": [
        {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "isTrigger": true, "radius": 0.3},
        {"type": "HitImpact", "throwDistance": 8, "throwHeight": 4}]}])";

void expectAt(const glm::vec3& got, const glm::vec3& want, const char* what) {
    EXPECT_NEAR(glm::distance(got, want), 0.0f, 1e-3f) << what << ": at " << got.x << ", " << got.y << ", " << got.z;
}

// Moves the blow into the hit zone and steps until the enemy flashes.
bool strike(MissionWorld& w, const char* blow, glm::vec3 at) {
    w.place(blow, at);
    // Looks for the flash after each step and returns at once, which leaves the caller in the very
    // frame of the flash. The enemy must not be flashing beforehand, or an earlier blow could be
    // taken for this one.
    for (int i = 0; i < 5; ++i) {
        w.steps(1);
        if (w.get<HitReaction>("Enemy").flashing()) return true;
    }
    return false;
}

// The angle of the body's whole local rotation, whatever its axis: it tells how far the body
// leans, not which way.
float leanDegrees(MissionWorld& w) {
    return glm::degrees(glm::angle(w.at("Enemy/Model").transform().localRotation()));
}

TEST(HitReaction, ABlowFlashesTheEnemyForItsFrameAndItsSparksOrTheBlowsBurstFlyWhereItLanded) {
    MissionWorld w(kScene);
    // The scene names a MeshRenderer, so its type is registered before load() builds the objects.
    engine::registerRenderTypes(w.tw->types());
    ASSERT_TRUE(w.load());
    auto& renderer = w.get<engine::MeshRenderer>("Enemy/Model");
    // At x 1.2 the fist's sphere of radius 0.3 reaches in to 0.9, past the hit zone's side at 1.
    ASSERT_TRUE(strike(w, "Fist", {1.2f, 1, 0}));
    EXPECT_EQ(renderer.flash, 1.0f) << "white in the frame of the blow";
    EXPECT_TRUE(w.shown("Enemy/Sparks"));
    // The middle (0, 1, 0) moved by the reach of 0.5 towards the fist on +x gives (0.5, 1, 0).
    expectAt(w.at("Enemy/Sparks").transform().position(), {0.5f, 1, 0}, "the sparks, on the body towards the fist");
    w.steps(1);
    EXPECT_EQ(renderer.flash, 0.0f) << "and plain in the next";

    w.place("Fist", {20, 1, 0});
    ASSERT_TRUE(strike(w, "Bolt", {-1.2f, 1, 0}));
    EXPECT_TRUE(w.shown("Bolt/Burst")) << "the bolt's own burst";
    expectAt(w.at("Bolt/Burst").transform().position(), {-0.5f, 1, 0}, "the burst");
    expectAt(w.at("Enemy/Sparks").transform().position(), {0.5f, 1, 0}, "the enemy's sparks left alone");
}

TEST(HitReaction, AStaggerRocksTheBodyInPlaceAndAThrowFlingsTheEnemyAwayAndUp) {
    MissionWorld w(kScene);
    engine::registerRenderTypes(w.tw->types());
    ASSERT_TRUE(w.load());
    ASSERT_TRUE(strike(w, "Fist", {1.2f, 1, 0}));
    // Half the stagger in whole steps; the cast drops a part step, hence the bound of 0.8 of the
    // full lean.
    w.steps(static_cast<int>(HitReaction::kStaggerSeconds / 2 / engine::Time::fixedDeltaTime));
    EXPECT_GT(leanDegrees(w), HitReaction::kStaggerDegrees * 0.8f) << "leant back halfway through";
    expectAt(w.at("Enemy").transform().position(), {0, 0, 0}, "the enemy itself stays");
    w.steps(20);
    EXPECT_LT(leanDegrees(w), 1e-3f) << "upright again";

    w.place("Fist", {20, 1, 0});
    ASSERT_TRUE(strike(w, "Slam", {0, 1, 1.2f}));
    w.steps(static_cast<int>(HitReaction::kThrowSeconds / 2 / engine::Time::fixedDeltaTime));
    // The share of 0.5 turns the slam's height of 4 into 2. The rise is in the model's local
    // position, while the root carries the way along the ground.
    EXPECT_GT(w.at("Enemy/Model").transform().localPosition().y, 1.5f) << "half the throw's 4 up, near its top";
    EXPECT_LT(w.at("Enemy").transform().position().z, -2.0f) << "on its way from the slam";
    w.steps(40);
    // 8 times the share of 0.5 is 4, and the slam stands on +z, so the enemy ends at z -4.
    expectAt(w.at("Enemy").transform().position(), {0, 0, -4}, "half the throw's 8 away, as its share is");
    expectAt(w.at("Enemy/Model").transform().localPosition(), {0, 0, 0}, "the body down on its feet");
    EXPECT_LT(leanDegrees(w), 1e-3f);
}

}  // namespace
