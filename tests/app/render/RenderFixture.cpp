/*
 * Gives the render tests a world with a real but windowless graphics context, and ways to read
 * back what was drawn. SetUp() makes the context or skips the test, start() hands it over to the
 * render system inside a new world, and frame() steps that world and returns the screen's pixels.
 * A test must call start() before it makes cameras or boxes or asks for a frame. pixelOf() links
 * the two sides by telling where a world point lands in the picture.
 */
#include "RenderFixture.h"

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTypes.h"
#include "support/RenderApi.h"

namespace render_test {

// Takes y as the row's place in the stored data and does not check the range.
Pixel Picture::at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// Reads through a framebuffer because OpenGL ES has no glGetTexImage. A context must be current,
// and size is that of the level asked for: level 2 of a 256 by 256 texture is 64 by 64.
std::vector<std::uint8_t> readTextureLevel(GLuint texture, int level, glm::ivec2 size) {
    std::vector<std::uint8_t> back(static_cast<std::size_t>(size.x * size.y * 4));
    if (back.empty()) return back;
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
    // Rows must follow each other without gaps, as the buffer has exactly four bytes a pixel. An
    // alignment of 8 would pad a row of 3 pixels from 12 bytes to 16 and write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, back.data());
    // Leaves the default framebuffer bound, not the one that was bound before the call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return back;
}

// Alpha is not compared. A channel of 0.5 becomes 127.5 and rounds to 128, so a tolerance of 2
// accepts 126 to 130.
bool near(const Pixel& p, const glm::vec4& colour, int tolerance) {
    const glm::ivec3 want = glm::ivec3(glm::round(glm::vec3(colour) * 255.0f));
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
}

// Lit or in ambient light only, a red surface stays clearly red.
bool isRed(const Pixel& p) { return p.r > 60 && p.g < p.r / 4 && p.b < p.r / 4; }

void RenderFixture::SetUp() {
    engine::Log log;
    log.capture();
    context_ = engine::HeadlessContext::create(kSize, log, test_support::renderApi());
    // Skipping here leaves contentDir_ empty, which TearDown(), run even then, takes as nothing to
    // delete.
    if (!context_) GTEST_SKIP() << "no GL context here: " << (log.captured().empty() ? "?" : log.captured()[0].text);
    // Per process: the GL and the ES run of a test may run side by side.
    contentDir_ = std::filesystem::temp_directory_path() /
                  ("render-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(contentDir_);
    std::filesystem::create_directories(contentDir_ / "textures");
}

void RenderFixture::TearDown() {
    // The world goes first, so nothing in it still uses the content directory when that is
    // deleted.
    world_.reset();
    if (!contentDir_.empty()) std::filesystem::remove_all(contentDir_);
}

void RenderFixture::start(engine::InlineScenes scenes) {
    // The previous world's context goes before the next one is made.
    world_.reset();
    // The first start() uses the context from SetUp(). A later one finds it handed over to the
    // former world and makes another.
    if (!context_) {
        engine::Log log;
        log.capture();
        context_ = engine::HeadlessContext::create(kSize, log, test_support::renderApi());
        ASSERT_TRUE(context_) << (log.captured().empty() ? "?" : log.captured()[0].text);
    }
    world_ = std::make_unique<test_support::TestWorld>(std::move(scenes));
    engine::registerRenderTypes(world_->world().types());
    engine::RenderSystemOptions options;
    options.contentRoot = contentDir_;
    renderer_ = &world_->world().addSystem<engine::RenderSystem>(world_->world(), std::move(context_), options);
    ASSERT_TRUE(renderer_->hasGraphics());
}

Picture RenderFixture::frame() {
    world_->frame();
    return {renderer_->readPixels(), renderer_->screen()->size()};
}

Picture RenderFixture::read(const engine::RenderTexture& texture) const { return {texture.readPixels(), texture.size()}; }

glm::ivec2 RenderFixture::pixelOf(const engine::Camera& camera, const glm::vec3& world, glm::ivec2 size) {
    // Dividing by w gives coordinates from -1 to 1, which are scaled to the size with y counted
    // from the bottom: the centre of a 200 by 100 picture is (100, 50). The point must lie in
    // front of the camera and inside its view; at exactly 1 the result is already one past the
    // last pixel.
    const glm::vec4 clip = camera.projectionMatrix() * camera.worldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::ivec2((ndc * 0.5f + 0.5f) * glm::vec2(size));
}

engine::GameObject& RenderFixture::camera(const glm::vec3& position, const glm::vec3& euler) {
    engine::GameObject& o = world_->world().createObject("Camera");
    o.transform().setPosition(position);
    o.transform().setEulerAngles(euler);
    // The cast keeps the division from being done in whole numbers, which would distort the
    // projection pixelOf() relies on.
    o.addComponent<engine::Camera>().setAspect(static_cast<float>(kSize.x) / kSize.y);
    return o;
}

engine::GameObject& RenderFixture::box(const glm::vec3& position, const glm::vec4& colour, int layer) {
    engine::GameObject& o = world_->world().createObject("Box");
    o.transform().setPosition(position);
    o.setLayer(layer);
    // No model is named, so the renderer draws its default shape, and the colour is the one thing
    // set on it.
    o.addComponent<engine::MeshRenderer>().color = colour;
    return o;
}

}  // namespace render_test
