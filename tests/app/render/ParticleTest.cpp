#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"

namespace render_test {
namespace {

// A system that emits nothing by itself and leaves its particles where they
// are born, so each case sets only what it shows.
engine::ParticleSystem& still(engine::GameObject& o) {
    auto& s = o.addComponent<engine::ParticleSystem>();
    s.rate = 0;
    s.radius = 0;
    s.velocity = glm::vec3(0);
    s.spread = 0;
    s.lifetimeSpread = 0;
    return s;
}

TEST(ParticleSystem, EmitsAtItsRateWithBurstsDurationAndACap) {
    test_support::TestWorld tw;
    engine::GameObject& o = tw->createObject("Dust");
    auto& s = still(o);
    s.playOnEnable = false;
    s.lifetime = 100;
    struct Case {
        const char* what;
        float rate;
        int burst;
        float duration;
        int cap;
        int steps;  // of 0.1 s
        std::size_t expected;
    };
    const Case cases[] = {
        {"25 a second for a second, fractions carried", 25, 0, 0, 200, 10, 25},
        {"the burst comes at once", 0, 12, 0, 200, 1, 12},
        {"emission ends after its duration", 50, 0, 0.5f, 200, 10, 25},
        {"never more than the cap", 100, 30, 0, 40, 10, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.setEnabled(false);  // clears
        s.setEnabled(true);
        s.rate = c.rate;
        s.burst = c.burst;
        s.duration = c.duration;
        s.maxParticles = c.cap;
        s.play();
        for (int i = 0; i < c.steps; ++i) s.simulate(0.1f);
        EXPECT_EQ(s.particles().size(), c.expected);
    }
    EXPECT_FALSE(s.isEmitting() && s.duration > 0) << "a timed system stops by itself";
}

TEST(ParticleSystem, ParticlesAgeMoveAndFadeThenDie) {
    test_support::TestWorld tw;
    engine::GameObject& o = tw->createObject("Sparks");
    o.transform().setPosition({10, 0, 0});
    auto& s = still(o);
    s.playOnEnable = false;
    s.burst = 1;
    s.lifetime = 2;
    s.velocity = {0, 4, 0};
    s.gravity = 2;
    s.startSize = 1;
    s.endSize = 3;
    s.startColor = {1, 0, 0, 1};
    s.endColor = {0, 0, 1, 0};
    s.play();
    s.simulate(1.0f);
    ASSERT_EQ(s.particles().size(), 1u);
    const auto& p = s.particles()[0];
    EXPECT_NEAR(p.velocity.y, 2.0f, 1e-4f) << "gravity takes 2 a second";
    EXPECT_NEAR(s.worldPosition(p).x, 10.0f, 1e-4f) << "born at the object";
    EXPECT_NEAR(s.worldPosition(p).y, 2.0f, 1e-4f);
    EXPECT_NEAR(s.sizeOf(p), 2.0f, 1e-4f) << "halfway through its life";
    EXPECT_TRUE(glm::all(glm::epsilonEqual(s.colorOf(p), glm::vec4(0.5f, 0, 0.5f, 0.5f), 1e-4f)));
    s.simulate(1.01f);
    EXPECT_TRUE(s.particles().empty()) << "gone after its lifetime";
}

TEST(ParticleSystem, SwirlCirclesTheUpAxisAndLocalParticlesFollowTheObject) {
    test_support::TestWorld tw;
    engine::GameObject& o = tw->createObject("Funnel");
    auto& s = still(o);
    s.playOnEnable = false;
    s.burst = 1;
    s.lifetime = 100;
    s.velocity = {0, 0, 0};
    s.swirl = 90;
    s.worldSpace = false;
    s.radius = 0;
    s.play();
    // Push the one particle out to (3, 0, 0) in local space, then a second of swirl.
    const_cast<engine::ParticleSystem::Particle&>(s.particles()[0]).position = {3, 0, 0};
    s.simulate(1.0f);
    const glm::vec3 local = s.particles()[0].position;
    EXPECT_NEAR(glm::length(local), 3.0f, 1e-4f) << "the radius is kept";
    EXPECT_NEAR(std::abs(local.z), 3.0f, 1e-3f) << "a quarter turn";
    o.transform().setPosition({0, 5, 0});
    EXPECT_NEAR(s.worldPosition(s.particles()[0]).y, 5.0f, 1e-4f) << "local particles move with the object";
}

using ParticleRender = RenderFixture;

bool isBlue(const Pixel& p) { return p.b > 120 && p.r < p.b / 3 && p.g < p.b / 3; }

// Against black, in front of a camera at the origin looking along +z.
TEST_F(ParticleRender, ParticlesBlendOverOrOntoTheWorldBackToFrontAndBehindSolidsStayHidden) {
    start();
    engine::GameObject& eye = camera({0, 0, 0});
    auto& cam = *eye.getComponent<engine::Camera>();
    cam.clearFlags = engine::CameraClear::Color;
    cam.backgroundColor = {0, 0, 0, 1};
    world()->createObject("Sun").addComponent<engine::Light>();  // along +z: lights what faces the camera
    const auto spot = [&](const char* name, glm::vec3 at, glm::vec4 colour, bool additive) -> engine::ParticleSystem& {
        engine::GameObject& o = world()->createObject(name);
        o.transform().setPosition(at);
        auto& s = still(o);
        s.burst = 1;
        s.lifetime = 100;
        s.startSize = s.endSize = 3;
        s.startColor = s.endColor = colour;
        s.additive = additive;
        s.play();
        return s;
    };
    // Near red made first, far blue second: drawn in creation order the
    // blue would cover the red.
    spot("Near", {-1.5f, 0, 6}, {1, 0, 0, 1}, false);
    spot("Far", {-1.5f, 0, 9}, {0, 0, 1, 1}, false);
    // A green box with an additive red glow in front, on one line of sight: the two add up.
    box({2.7f, 0, 9}, {0, 1, 0, 1});
    spot("Glow", {1.8f, 0, 6}, {1, 0, 0, 0.8f}, true);
    // A blue spot behind a red box: hidden.
    box({0, 2.2f, 6}, {1, 0, 0, 1});
    spot("Hidden", {0, 3.3f, 9}, {0, 0, 1, 1}, false);

    const Picture picture = frame();
    const auto at = [&](glm::vec3 p) {
        const glm::ivec2 px = pixelOf(cam, p);
        return picture.atFromBottom(px.x, px.y);
    };
    EXPECT_TRUE(isRed(at({-1.5f, 0, 6}))) << "the nearer system is drawn last";
    const Pixel glow = at({1.8f, 0, 6});
    EXPECT_GT(glow.r, 120) << "additive red";
    EXPECT_GT(glow.g, 60) << "on top of the box's green";
    EXPECT_FALSE(isBlue(at({0, 2.2f, 6}))) << "the box in front hides the particle";
    const glm::ivec2 edge = pixelOf(cam, {-1.5f + 1.45f, 0.0f, 6});
    EXPECT_LT(picture.atFromBottom(edge.x, edge.y).r, 60) << "the soft spot fades out at its rim";
}

}  // namespace
}  // namespace render_test
