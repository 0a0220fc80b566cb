#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace render_test {
namespace {

using engine::Camera;
using engine::MeshRenderer;

using ShadowMap = RenderFixture;

// A box floating over a floor under a sun straight above, seen from above
// at an angle. The shadow map is drawn once while nothing changes, and
// again whenever a caster or the light does: the shadow is always under
// the box as it is now.
TEST_F(ShadowMap, IsRedrawnOnlyWhenCastersOrTheLightChangeAndTheShadowAlwaysFollows) {
    start();
    engine::GameObject& eye = camera({0, 8, -8}, {45, 0, 0});
    const Camera& cam = *eye.getComponent<Camera>();
    eye.getComponent<Camera>()->clearFlags = engine::CameraClear::Color;
    engine::GameObject& sun = world()->createObject("Sun");
    sun.transform().setEulerAngles({90, 0, 0});
    sun.addComponent<engine::Light>().shadowStrength = 1.0f;
    engine::GameObject& floor = box({0, 0, 0}, glm::vec4(0.7f));
    floor.getComponent<MeshRenderer>()->mesh = engine::PrimitiveMesh::Plane;
    engine::GameObject& caster = box({-2, 2, 0}, {1, 0, 0, 1});

    const auto shaded = [&](const Picture& p, glm::vec3 at) {
        const glm::ivec2 under = pixelOf(cam, at);
        const glm::ivec2 open = pixelOf(cam, {0, 0, 3});
        return p.atFromBottom(under.x, under.y).g < p.atFromBottom(open.x, open.y).g - 60;
    };
    const Picture first = frame();
    const int firstDraws = renderer().stats().drawCalls;
    EXPECT_TRUE(shaded(first, {-2, 0, 0}));
    const Picture still = frame();
    EXPECT_LT(renderer().stats().drawCalls, firstDraws) << "a still scene keeps its shadow map";
    EXPECT_TRUE(still.rgba == first.rgba);

    caster.transform().setPosition({2, 2, 0});
    const Picture moved = frame();
    EXPECT_EQ(renderer().stats().drawCalls, firstDraws);
    EXPECT_TRUE(shaded(moved, {2, 0, 0}));
    EXPECT_TRUE(shaded(moved, {1.7f, 0, 0}));
    EXPECT_FALSE(shaded(moved, {2.9f, 0, 0}));
    EXPECT_FALSE(shaded(moved, {-2, 0, 0}));

    // Leaning 20 degrees towards +x, the sun puts the shadow of the box
    // (x 1.5 to 2.5, y 1.5 to 2.5) at x 2.05 to 3.41.
    sun.transform().setEulerAngles({70, 90, 0});
    const Picture leaning = frame();
    EXPECT_TRUE(shaded(leaning, {2.9f, 0, 0}));
    EXPECT_FALSE(shaded(leaning, {1.7f, 0, 0}));

    caster.getComponent<MeshRenderer>()->castShadows = false;
    EXPECT_FALSE(shaded(frame(), {2.9f, 0, 0})) << "no caster, no shadow";
}

}  // namespace
}  // namespace render_test
