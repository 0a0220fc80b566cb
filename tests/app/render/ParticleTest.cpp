/*
 * Checks particle systems twice over: first by stepping simulate() by hand and reading the
 * particles' numbers, then by drawing them and probing pixels. The simulated cases need no
 * graphics, as they use a bare test world and fixed time steps, so counts and positions can be
 * worked out on paper. The drawn ones place single particles at known points before a camera and
 * project those points back to pixels. Both start from still(), which turns off the random and
 * automatic parts so that a case sees just what it sets.
 */
#include <gtest/gtest.h>

#include <cmath>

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
    // Without a spread a particle lives exactly its lifetime, which the checks on age, size and
    // colour count on.
    s.lifetimeSpread = 0;
    return s;
}

TEST(ParticleSystem, EmitsAtItsRateWithBurstsDurationAndACap) {
    test_support::TestWorld tw;
    engine::GameObject& o = tw->createObject("Dust");
    auto& s = still(o);
    s.playOnEnable = false;
    // Longer than the steps of a case take together, so no particle dies and the count is the
    // number emitted.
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
    // At 25 a second a step of 0.1 s is worth 2.5 particles; dropping the halves would give 20
    // after ten steps, carrying them gives 25. A duration of 0 sets no end, while 0.5 s at 50 a
    // second stops at 25 although the steps run on to a full second. In the last row the burst of
    // 30 and the first step's 10 already fill the cap of 40.
    const Case cases[] = {
        {"25 a second for a second, fractions carried", 25, 0, 0, 200, 10, 25},
        {"the burst comes at once", 0, 12, 0, 200, 1, 12},
        {"emission ends after its duration", 50, 0, 0.5f, 200, 10, 25},
        {"never more than the cap", 100, 30, 0, 40, 10, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The system is shared by the cases, so particles left by one would count in the next.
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
    // One big step pins down the order of the update: gravity first takes the speed from 4 to 2,
    // then the particle moves 2. Moving before slowing would give a height of 4, and the exact
    // curve 3.
    s.simulate(1.0f);
    ASSERT_EQ(s.particles().size(), 1u);
    const auto& p = s.particles()[0];
    EXPECT_NEAR(p.velocity.y, 2.0f, 1e-4f) << "gravity takes 2 a second";
    EXPECT_NEAR(s.worldPosition(p).x, 10.0f, 1e-4f) << "born at the object";
    EXPECT_NEAR(s.worldPosition(p).y, 2.0f, 1e-4f);
    // Age 1 of 2 is the midpoint: size 1 to 3 gives 2, and red at alpha 1 to blue at alpha 0 gives
    // (0.5, 0, 0.5, 0.5).
    EXPECT_NEAR(s.sizeOf(p), 2.0f, 1e-4f) << "halfway through its life";
    EXPECT_TRUE(glm::all(glm::epsilonEqual(s.colorOf(p), glm::vec4(0.5f, 0, 0.5f, 0.5f), 1e-4f)));
    // Brings the age to 2.01, just past the lifetime of 2, so rounding cannot decide the result.
    // The reference p is not used after this step, as its particle is removed.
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
    // Positions are now kept in the object's own space, and worldPosition() applies the transform
    // when asked.
    s.worldSpace = false;
    s.radius = 0;
    // play() emits the burst itself, so there is a particle to push before the first simulate().
    s.play();
    // Push the one particle out to (3, 0, 0) in local space, then a second of swirl.
    const_cast<engine::ParticleSystem::Particle&>(s.particles()[0]).position = {3, 0, 0};
    s.simulate(1.0f);
    const glm::vec3 local = s.particles()[0].position;
    // A full second in one step shows that swirl turns the position about the axis. Adding the
    // sideways speed of about 4.71 in a straight line would leave the particle about 5.6 out, not
    // 3.
    EXPECT_NEAR(glm::length(local), 3.0f, 1e-4f) << "the radius is kept";
    // Either direction of turn passes; what counts is that x has become z.
    EXPECT_NEAR(std::abs(local.z), 3.0f, 1e-3f) << "a quarter turn";
    o.transform().setPosition({0, 5, 0});
    EXPECT_NEAR(s.worldPosition(s.particles()[0]).y, 5.0f, 1e-4f) << "local particles move with the object";
}

TEST(ParticleSystem, TimedBurstsComeOnceEachAtTheirTimeAndDistanceEmitsAsTheObjectMoves) {
    test_support::TestWorld tw;
    engine::GameObject& o = tw->createObject("Strike");
    auto& s = still(o);
    s.playOnEnable = false;
    s.lifetime = 100;
    s.maxParticles = 30;
    // Pairs of time and count. The steps end at 0.1, 0.2, 0.3 and 0.6 s, so the burst at 0.25
    // falls within the third and the one at 0.5 within the fourth, where the cap of 30 cuts its
    // 100 to the 20 still free.
    s.bursts = {{0.0f, 4}, {0.25f, 6}, {0.5f, 100}};
    s.play();
    s.simulate(0.1f);
    EXPECT_EQ(s.particles().size(), 4u) << "the first at the start";
    s.simulate(0.1f);
    EXPECT_EQ(s.particles().size(), 4u) << "the second not yet";
    s.simulate(0.1f);
    EXPECT_EQ(s.particles().size(), 10u) << "the second once its time has passed";
    s.simulate(0.3f);
    EXPECT_EQ(s.particles().size(), 30u) << "the third up to the cap";
    // The living particles stay: had play() cleared them, only the first burst's 4 would be there
    // after the next step.
    s.play();
    s.simulate(0.1f);
    EXPECT_EQ(s.particles().size(), 30u) << "playing again starts the bursts over, still capped";

    engine::GameObject& mover = tw->createObject("Trail");
    auto& t = still(mover);
    t.playOnEnable = false;
    t.lifetime = 100;
    t.ratePerMetre = 2;
    // Played before the move, so that distance counts from the starting point.
    t.play();
    mover.transform().setPosition({3, 0, 0});
    t.simulate(0.1f);
    // The way travelled counts, not the distance from the start: 3 metres give 6 particles and 4.5
    // more give 9, while the straight line of about 5.4 metres would give 10 in all.
    mover.transform().setPosition({3, 0, 4.5f});
    t.simulate(0.1f);
    EXPECT_EQ(t.particles().size(), 15u) << "two a metre over 7.5 metres, fractions carried";
}

TEST(ParticleSystem, ShapesPlaceAndAimTheirParticlesAndKeysShapeTheirLives) {
    test_support::TestWorld tw;
    engine::GameObject& o = tw->createObject("Ring");
    o.transform().setPosition({0, 2, 0});
    auto& s = still(o);
    s.playOnEnable = false;
    s.lifetime = 2;
    s.burst = 40;
    s.maxParticles = 40;
    s.shape = engine::ParticleShape::Ring;
    s.radius = 5;
    s.speed = 10;
    s.play();
    for (const auto& p : s.particles()) {
        // Positions are kept in world space here, so the object's height of 2 comes off to get the
        // offset from the ring's centre.
        const glm::vec3 out = p.position - glm::vec3(0, 2, 0);
        EXPECT_NEAR(glm::length(out), 5.0f, 1e-3f) << "on the ring's edge";
        EXPECT_NEAR(out.y, 0.0f, 1e-4f) << "in its plane";
        EXPECT_NEAR(glm::dot(glm::normalize(out), p.velocity), 10.0f, 1e-3f) << "heading straight out";
    }

    // Disabling clears the ring's particles. Otherwise they would stay through play(), fill the
    // cap of 40 and leave no room for the cone's.
    s.setEnabled(false);
    s.setEnabled(true);
    s.shape = engine::ParticleShape::Cone;
    s.coneAngle = 30;
    s.radius = 0;
    s.play();
    for (const auto& p : s.particles()) {
        // The y of a unit vector is the cosine of its angle from straight up, so coneAngle is
        // measured from the axis to the side and not across the whole cone.
        const float fromUp = glm::degrees(std::acos(glm::normalize(p.velocity).y));
        EXPECT_LE(fromUp, 30.0f + 1e-3f) << "inside the cone";
        EXPECT_NEAR(glm::length(p.velocity), 10.0f, 1e-3f);
    }

    // The keys are spread evenly over the life and take the place of the start and end values.
    // They are set after the particles were born and still apply, as size and colour are worked
    // out from the age when asked. At age 0.5 of 2 the size is halfway from 2 to 10, so 6; at 1.5
    // it is halfway from 10 to 4, so 7.
    s.sizeOverLife = {2, 10, 4};
    s.colorOverLife = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0}};
    s.simulate(0.5f);
    const auto& p = s.particles()[0];
    EXPECT_NEAR(s.sizeOf(p), 6.0f, 1e-3f) << "a quarter through: halfway between the first two keys";
    EXPECT_TRUE(glm::all(glm::epsilonEqual(s.colorOf(p), glm::vec4(0.5f, 0.5f, 0, 1), 1e-3f)));
    s.simulate(1.0f);
    EXPECT_NEAR(s.sizeOf(s.particles()[0]), 7.0f, 1e-3f) << "three quarters: between the last two";
}

using ParticleRender = RenderFixture;

// The other two channels must stay below a third of the blue, so white and grey do not pass.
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
        // Long enough that the particle is still there, at its full age-independent size and
        // colour, when the frame is drawn.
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
    // On the line of sight through the near spot's centre, depth 9 lies at x = -2.25. That is 0.75
    // from this spot's centre and well inside its radius of 1.5, so the two overlap at the probed
    // pixel.
    spot("Far", {-1.5f, 0, 9}, {0, 0, 1, 1}, false);
    // A green box with an additive red glow in front, on one line of sight: the two add up.
    box({2.7f, 0, 9}, {0, 1, 0, 1});
    // From the origin 1.8 / 6 and 2.7 / 9 are both 0.3, which puts glow and box on one pixel.
    spot("Glow", {1.8f, 0, 6}, {1, 0, 0, 0.8f}, true);
    // A blue spot behind a red box: hidden.
    box({0, 2.2f, 6}, {1, 0, 0, 1});
    // Again one line of sight: 2.2 / 6 equals 3.3 / 9. Without the depth test against solids this
    // spot would tint the box.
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
    // The spot is 3 wide, so its radius is 1.5 and a point 1.45 out is just inside the rim. Red
    // alone is read, because the far blue spot covers this pixel too.
    const glm::ivec2 edge = pixelOf(cam, {-1.5f + 1.45f, 0.0f, 6});
    EXPECT_LT(picture.atFromBottom(edge.x, edge.y).r, 60) << "the soft spot fades out at its rim";
}

// Three white soft spots 8 ahead, each turned its own way, against black.
TEST_F(ParticleRender, StretchedParticlesTrailTheirMotionAndGroundOnesLieFlat) {
    start();
    engine::GameObject& eye = camera({0, 0, 0});
    auto& cam = *eye.getComponent<engine::Camera>();
    cam.clearFlags = engine::CameraClear::Color;
    cam.backgroundColor = {0, 0, 0, 1};
    const auto spot = [&](const char* name, glm::vec3 at, engine::ParticleFacing facing, glm::vec3 motion) {
        engine::GameObject& o = world()->createObject(name);
        o.transform().setPosition(at);
        auto& s = still(o);
        s.burst = 1;
        s.lifetime = 100;
        s.startSize = s.endSize = 1;
        s.startColor = s.endColor = {1, 1, 1, 1};
        s.facing = facing;
        // Given to all three, though the ground and camera-facing ones do not move, so the streak
        // is the one it lengthens.
        s.stretch = 0.2f;
        s.velocity = motion;
        s.play();
    };
    spot("Streak", {0, 2, 8}, engine::ParticleFacing::Stretched, {10, 0, 0});
    spot("Flat", {0, -2, 8}, engine::ParticleFacing::Ground, {0, 0, 0});
    spot("Facing", {-3, -2, 8}, engine::ParticleFacing::Camera, {0, 0, 0});
    const Picture picture = frame();
    const auto lit = [&](glm::vec3 p) {
        const glm::ivec2 px = pixelOf(cam, p);
        return picture.atFromBottom(px.x, px.y).r > 30;
    };
    // Moving 10 a second, stretched 0.2 s of it: from 2.5 behind its centre to 0.5 ahead.
    EXPECT_TRUE(lit({-1.0f, 2, 8})) << "the middle of the streak";
    EXPECT_TRUE(lit({-1.8f, 2, 8})) << "well behind the particle, along its motion";
    EXPECT_FALSE(lit({0.8f, 2, 8})) << "nothing ahead of the head";
    // Half the size is 0.5, so this point lies close to the upper edge, where the soft spot has
    // faded out.
    EXPECT_FALSE(lit({-1.0f, 2.45f, 8})) << "no taller than its size";
    EXPECT_TRUE(lit({-3, -1.8f, 8})) << "a camera-facing square shows its face";
    // Seen from the origin the flat square ends at its far edge, at a slope of -2 / 8.5 or about
    // -0.235, and this point at -1.8 / 8 = -0.225 is just above it. The facing square beside it
    // reaches up to -1.5 / 8, about -0.19, so the same height is lit there.
    EXPECT_FALSE(lit({0, -1.8f, 8})) << "one lying flat is edge-on to a level camera";
}

}  // namespace
}  // namespace render_test
