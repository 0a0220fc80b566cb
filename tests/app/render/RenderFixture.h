#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/HeadlessContext.h"
#include "engine/render/RenderSystem.h"
#include "support/TestWorld.h"

namespace render_test {

inline constexpr glm::ivec2 kSize{320, 180};

struct Pixel {
    int r, g, b, a;
};

// Pixels read back from a frame, top row first.
struct Picture {
    std::vector<std::uint8_t> rgba;
    glm::ivec2 size{0};

    Pixel at(int x, int y) const;
    // x, y with the origin at the bottom left, as GL and canvases count.
    Pixel atFromBottom(int x, int y) const { return at(x, size.y - 1 - y); }
};

// The pixels of one level of a 2D texture, row 0 first, read through a
// framebuffer: GL ES has no glGetTexImage.
std::vector<std::uint8_t> readTextureLevel(GLuint texture, int level, glm::ivec2 size);

bool near(const Pixel& p, const glm::vec4& colour, int tolerance = 3);
bool isRed(const Pixel& p);

// A world drawn by a RenderSystem on a headless EGL context. Tests are
// skipped, with the reason, where no GL context can be made at all.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes a fresh world (with these scenes) and its renderer.
    void start(engine::InlineScenes scenes = {});
    test_support::TestWorld& world() { return *world_; }
    engine::RenderSystem& renderer() { return *renderer_; }
    // Runs one frame and reads the screen back.
    Picture frame();
    Picture read(const engine::RenderTexture& texture) const;
    // Where a world point lands on `camera`'s picture (origin bottom left).
    static glm::ivec2 pixelOf(const engine::Camera& camera, const glm::vec3& world, glm::ivec2 size = kSize);

    engine::GameObject& camera(const glm::vec3& position, const glm::vec3& euler = glm::vec3(0.0f));
    engine::GameObject& box(const glm::vec3& position, const glm::vec4& colour, int layer = 0);

    std::filesystem::path contentDir_;

private:
    std::unique_ptr<engine::HeadlessContext> context_;
    std::unique_ptr<test_support::TestWorld> world_;
    engine::RenderSystem* renderer_ = nullptr;
};

}  // namespace render_test
