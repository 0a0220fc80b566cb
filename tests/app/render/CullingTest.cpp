/*
 * Checks a camera's scissor rectangle by drawing the same two boxes three times into one texture:
 * unrestricted, limited to the left half, then unrestricted again. Colours are changed between the
 * frames, so a pixel tells which frame last wrote it, and a callback counter tells whether the
 * right box was submitted at all.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"

namespace render_test {
namespace {

using engine::Camera;
using engine::MeshRenderer;

constexpr glm::vec4 kGreen{0, 1, 0, 1};
constexpr glm::vec4 kBlue{0, 0, 1, 1};

using Culling = RenderFixture;

// Unlit boxes left and right of a camera drawing into a texture. Scissored
// to the left half, it redraws only there: the right half keeps the last
// picture, and the box wholly outside is not even about to be drawn.
TEST_F(Culling, AScissoredCameraDrawsOnlyInsideItsRectangleAndSkipsWhatLiesWhollyOutside) {
    start();
    auto target = std::make_shared<engine::RenderTexture>(64, 64);
    Camera& cam = *camera({0, 0, -6}).getComponent<Camera>();
    cam.targetTexture = target;
    cam.clearFlags = engine::CameraClear::Color;
    cam.backgroundColor = {0, 0, 0, 1};
    const auto flat = engine::Material::make("flat", "unlit");
    engine::GameObject& left = box({-2, 0, 0}, kGreen);
    engine::GameObject& right = box({2, 0, 0}, kBlue);
    // Unlit, so the pixels can be compared with the plain box colours; the material is shared and
    // the colour stays with each renderer.
    for (engine::GameObject* o : {&left, &right}) o->getComponent<MeshRenderer>()->setSharedMaterial(flat);
    int rightAboutToDraw = 0;
    MeshRenderer& rightRenderer = *right.getComponent<MeshRenderer>();
    // Counts once per frame in which the camera is about to draw the right box.
    rightRenderer.willRenderObject.add(rightRenderer, [&](Camera&) { ++rightAboutToDraw; });

    frame();
    const glm::ivec2 leftAt = pixelOf(cam, {-2, 0, 0}, target->size());
    const glm::ivec2 rightAt = pixelOf(cam, {2, 0, 0}, target->size());
    const Picture before = read(*target);
    ASSERT_TRUE(near(before.atFromBottom(leftAt.x, leftAt.y), kGreen));
    ASSERT_TRUE(near(before.atFromBottom(rightAt.x, rightAt.y), kBlue));
    ASSERT_EQ(rightAboutToDraw, 1);

    // Half of 64 pixels: columns 0 to 31 are inside, so the samples below at x = 2 and x = 61 fall
    // on either side.
    cam.setScissorRect({0, 0, 0.5f, 1});
    // White instead of black tells a fresh clear from the old background.
    cam.backgroundColor = {1, 1, 1, 1};
    left.getComponent<MeshRenderer>()->color = kBlue;
    frame();
    const Picture after = read(*target);
    EXPECT_TRUE(near(after.atFromBottom(leftAt.x, leftAt.y), kBlue)) << "redrawn inside";
    EXPECT_TRUE(near(after.atFromBottom(2, 32), glm::vec4(1))) << "cleared inside";
    EXPECT_TRUE(near(after.atFromBottom(61, 32), glm::vec4(0, 0, 0, 1))) << "kept outside";
    EXPECT_EQ(rightAboutToDraw, 1) << "culled outside";

    cam.resetScissorRect();
    frame();
    EXPECT_TRUE(near(read(*target).atFromBottom(61, 32), glm::vec4(1))) << "the whole picture again";
    EXPECT_EQ(rightAboutToDraw, 2);
}

}  // namespace
}  // namespace render_test
