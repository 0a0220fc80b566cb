#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "fx/FixSlowDistortionOnMobile.h"
#include "fx/MagicMirror.h"

namespace render_test {
namespace {

constexpr glm::vec4 kRed{1, 0, 0, 1};
constexpr glm::vec4 kGreen{0, 1, 0, 1};

bool isGreen(const Pixel& p) { return p.g > 60 && p.r < p.g / 4 && p.b < p.g / 4; }

using MirrorRender = RenderFixture;

// A pool at y = 0 seen from above: a red box shows in it, a green one on the
// water layer does not, though the camera sees both boxes themselves.
TEST_F(MirrorRender, AnObjectAboveThePoolShowsInItAndOneOnTheWaterLayerDoesNot) {
    start();
    engine::Camera& eye = *camera({0, 4, -8}, {25, 0, 0}).getComponent<engine::Camera>();
    engine::GameObject& pool = world()->createObject("Pool");
    pool.setLayer(fx::MagicMirror::kWaterLayer);
    pool.transform().setLocalScale({2, 1, 2});
    auto& surface = pool.addComponent<engine::MeshRenderer>();
    surface.mesh = engine::PrimitiveMesh::Plane;
    auto water = engine::Material::make("pool", "reflective");
    water->setFloat("_Reflectivity", 1.0f);
    surface.setSharedMaterial(water);
    pool.addComponent<fx::MagicMirror>();
    box({-1.5f, 1.2f, 3}, kRed);
    box({1.5f, 1.2f, 3}, kGreen, fx::MagicMirror::kWaterLayer);

    const Picture picture = frame();
    // Mirrored in the clip plane y = 0.07, the boxes' centres sit at y = -1.06.
    const glm::ivec2 redImage = pixelOf(eye, {-1.5f, -1.06f, 3});
    const glm::ivec2 greenImage = pixelOf(eye, {1.5f, -1.06f, 3});
    EXPECT_TRUE(isRed(picture.atFromBottom(redImage.x, redImage.y))) << "the red box is reflected";
    EXPECT_FALSE(isGreen(picture.atFromBottom(greenImage.x, greenImage.y))) << "layer 4 is never reflected";
    const glm::ivec2 greenBox = pixelOf(eye, {1.5f, 1.2f, 3});
    EXPECT_TRUE(isGreen(picture.atFromBottom(greenBox.x, greenBox.y))) << "the camera itself sees layer 4";

    // Without the mirror the same spot shows no red: the picture came from it.
    pool.getComponent<fx::MagicMirror>()->setEnabled(false);
    const Picture plain = frame();
    EXPECT_FALSE(isRed(plain.atFromBottom(redImage.x, redImage.y)));
}

TEST_F(MirrorRender, TheMobileDistortionFixPassesThePictureThroughUnchanged) {
    start();
    engine::GameObject& eye = camera({0, 1, -5});
    box({0, 1, 0}, kRed);
    box({1.2f, 0.5f, 1}, kGreen);
    const Picture direct = frame();
    eye.addComponent<fx::FixSlowDistortionOnMobile>();
    const Picture through = frame();
    EXPECT_TRUE(through.rgba == direct.rgba);
    EXPECT_TRUE(isRed(through.at(kSize.x / 2, kSize.y / 2)));
}

}  // namespace
}  // namespace render_test
