/*
 * Renders the opened mission without a window and judges the picture by pixel colours. The fixture
 * gives the mission world a renderer, and its frame call steps that world once before reading the
 * pixels back. Canvas points and world points are both turned into pixels counted from the bottom
 * left, the form the picture lookup expects. The hero is found by comparing two frames, one with
 * it and one without.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "MissionWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"

namespace {

using content_test::MissionWorld;

constexpr glm::ivec2 kSize{480, 270};

struct Pixel {
    int r, g, b;
    // Sum of the channel differences, from 0 for equal colours to 765 for black against white.
    int distance(const Pixel& o) const { return std::abs(r - o.r) + std::abs(g - o.g) + std::abs(b - o.b); }
};

// A frame read back, addressed from the bottom left as canvases and GL count.
struct Picture {
    std::vector<std::uint8_t> rgba;
    Pixel at(glm::ivec2 p) const {
        // Rows are stored top first, so y is flipped: pixel (0, 0) reads row 269.
        const std::size_t row = static_cast<std::size_t>(kSize.y - 1 - p.y);
        const std::size_t i = (row * static_cast<std::size_t>(kSize.x) + static_cast<std::size_t>(p.x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

glm::ivec2 fromCanvas(glm::vec2 p) {
    // A point on the right or top edge would land one past the last pixel, hence the clamp.
    return glm::clamp(glm::ivec2(p / engine::Canvas::kReferenceSize * glm::vec2(kSize)), glm::ivec2(0), kSize - 1);
}

// The point must be in front of the camera. Unlike fromCanvas this does not clamp, so a point
// outside the view gives a pixel outside the picture.
glm::ivec2 project(const engine::Camera& camera, const glm::vec3& point) {
    const glm::vec4 clip = camera.projectionMatrix() * camera.worldToCameraMatrix() * glm::vec4(point, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::ivec2((ndc * 0.5f + 0.5f) * glm::vec2(kSize));
}

class MissionPicture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log log;
        log.capture();
        context_ = engine::HeadlessContext::create(kSize, log);
        // The skip returns from here and the test body does not run, so renderer_ is set whenever
        // a test uses it.
        if (!context_) GTEST_SKIP() << "no GL context here: " << (log.captured().empty() ? "?" : log.captured()[0].text);
        engine::RenderSystemOptions options;
        options.contentRoot = CONTENT_DIR;
        // context_ is empty after this move; renderer_ only points at the system added to the
        // world.
        renderer_ = &w_->addSystem<engine::RenderSystem>(w_.world(), std::move(context_), options);
        ASSERT_TRUE(renderer_->hasGraphics());
    }
    Picture frame() {
        w_.frame();
        return {renderer_->readPixels()};
    }

    MissionWorld w_;
    std::unique_ptr<engine::HeadlessContext> context_;
    engine::RenderSystem* renderer_ = nullptr;
};

TEST_F(MissionPicture, AfterPlayShowsTheHeroCentreLowTheTimerPanelAndTheSky) {
    ASSERT_TRUE(w_.open(1, 0)) << w_.problems();
    ASSERT_TRUE(w_.click("MenuCanvas/Instructions/Panel/Continue"));
    w_.advance(2.0);
    const Picture shot = frame();

    // Sky above the skyline, between the health bar and the timer.
    const Pixel sky = shot.at(fromCanvas({0.4f * 1920.0f, 1076.0f}));
    EXPECT_GT(sky.b, 120) << sky.r << " " << sky.g << " " << sky.b;
    EXPECT_GT(sky.b, sky.r + 25) << "blue sky at the top";

    // The timer's dark panel, left of its digits.
    const engine::Rect timer = w_.object("Canvas/Timer")->getComponent<engine::RectTransform>()->rect();
    const Pixel panel = shot.at(fromCanvas({timer.min.x + 14.0f, timer.center().y}));
    EXPECT_GT(panel.distance(sky), 150) << "the timer region is not sky";
    EXPECT_LT(panel.r + panel.g + panel.b, 120) << "the dark panel behind the timer";

    // The hero: centre-low on the picture, and drawn there (it hides what is behind it).
    engine::GameObject& hero = *w_.controller().Players[0];
    const auto& camera = *w_.object("CameraRig")->getComponent<engine::Camera>();
    // The chest: the modelled giant stands on two legs with light between them below the hips.
    const glm::ivec2 body = project(camera, hero.transform().position() + glm::vec3(0, 9.5f, 0));
    EXPECT_GT(body.x, kSize.x * 35 / 100);
    EXPECT_LT(body.x, kSize.x * 65 / 100);
    EXPECT_GT(body.y, kSize.y * 10 / 100);
    EXPECT_LT(body.y, kSize.y * 50 / 100) << "below the middle";
    hero.setActive(false);
    // Just one frame passes between the pictures, so little besides the hero has time to change.
    const Picture without = frame();
    int changed = 0;
    int total = 0;
    for (int dy = -12; dy <= 12; dy += 3)
        for (int dx = -8; dx <= 8; dx += 2) {
            const glm::ivec2 p = glm::clamp(body + glm::ivec2(dx, dy), glm::ivec2(0), kSize - 1);
            ++total;
            if (shot.at(p).distance(without.at(p)) > 30) ++changed;
        }
    // The grid takes 9 by 9 samples, 81 in all; 81 * 6 / 10 is 48, so at least 49 must differ.
    EXPECT_GT(changed, total * 6 / 10) << changed << " of " << total << " pixels around the hero's body";
    EXPECT_EQ(w_.problems(), "");
}

}  // namespace
