#include "engine/render/RenderSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "engine/image/PngWriter.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/StbImage.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}
}  // namespace

RenderSystem::RenderSystem(World& world, std::unique_ptr<GraphicsContext> context, RenderSystemOptions options)
    : world_(world),
      context_(std::move(context)),
      options_(std::move(options)),
      materials_(options_.contentRoot / "materials", world.log()),
      models_(options_.contentRoot / "models") {
    settings_.skybox = materials_.defaultSkybox();
    if (!context_) {
        world_.log().warning("Render: [context] no graphics context; nothing is drawn");
        return;
    }
    const gl::ContextLife life = context_->life();
    const bool gles = context_->gles();
    sceneRenderer_ = SceneRenderer::create(gles, life, world_.log());
    ui_ = UiRenderer::create(gles, life, world_.log(), options_.fontFile);
    if (!sceneRenderer_ || !ui_) {
        sceneRenderer_.reset();
        ui_.reset();
        world_.log().error("Render: [context] the renderer's shaders failed; nothing is drawn");
        return;
    }
    textures_ = std::make_unique<TextureCache>(options_.contentRoot / "textures", life, world_.log());
    screen_ = std::make_unique<RenderTexture>(context_->drawableSize().x, context_->drawableSize().y);
    context_->addEventListener([this](const SDL_Event& e) { handleWindowEvent(e); });
    world_.log().info("Render: [context] " + context_->describe());
    // On the CPU the smoothing pass costs about a third of a frame.
    if (const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER)); name && isSoftwareRasterizer(name)) {
        settings_.antiAliasing = false;
        world_.log().info("Render: [context] a software rasterizer: edge smoothing off");
    }
}

// GL objects go before the context that owns them.
RenderSystem::~RenderSystem() {
    lastFrameDone_.reset();
    intermediates_.clear();
    screen_.reset();
    smoothed_.reset();
    ui_.reset();
    sceneRenderer_.reset();
    textures_.reset();
    settings_.skybox.reset();
}

bool RenderSystem::addSprite(const std::string& name, std::span<const std::uint8_t> encoded) {
    return textures_ && textures_->addSprite(name, encoded);
}

ListenerId RenderSystem::addEventListener(GraphicsContext::EventListener listener) {
    return context_ ? context_->addEventListener(std::move(listener)) : 0;
}

void RenderSystem::removeEventListener(ListenerId id) {
    if (context_) context_->removeEventListener(id);
}

void RenderSystem::input() {
    if (context_) context_->pollEvents();
}

void RenderSystem::handleWindowEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) world_.quit();
    if (e.type != SDL_KEYDOWN || e.key.repeat != 0) return;
    if (e.key.keysym.sym == SDLK_F3) overlay_ = !overlay_;
    if (e.key.keysym.sym == SDLK_F12) screenshotRequested_ = true;
}

RenderStats RenderSystem::stats() const {
    if (!hasGraphics()) return {};
    return {sceneRenderer_->drawCalls(), ui_->text().texturesMade()};
}

void RenderSystem::render() {
    if (!hasGraphics()) return;
    const Clock::time_point start = Clock::now();
    if (lastFrame_ != Clock::time_point{}) frameMs_ = millisecondsBetween(lastFrame_, start);
    lastFrame_ = start;
    rendering_ = true;
    const double waitedMs = waitForLastFrame();

    scene_.refresh(world_);
    screen_->setSize(context_->drawableSize());
    // Canvases lay out for the screen they are drawn on.
    world_.setScreenSize(glm::vec2(screen_->size()));
    if (!screen_->create(context_->life())) {
        world_.log().error("Render: [screen] cannot make a " + std::to_string(screen_->width()) + "x" +
                           std::to_string(screen_->height()) + " framebuffer");
        rendering_ = false;
        return;
    }
    sceneRenderer_->resetStats();

    // Cameras drawing into textures first (their pictures feed the others),
    // then by depth, then in hierarchy order.
    cameraOrder_.clear();
    for (const auto& ref : scene_.cameras())
        if (Camera* c = ref.get(); c && c->isActiveAndEnabled()) cameraOrder_.push_back(c);
    // Insertion sort: stable without the buffer stable_sort may allocate,
    // and cameras are few.
    auto before = [](const Camera* a, const Camera* b) {
        const bool at = a->targetTexture != nullptr;
        const bool bt = b->targetTexture != nullptr;
        return at != bt ? at : a->depth < b->depth;
    };
    for (std::size_t i = 1; i < cameraOrder_.size(); ++i)
        for (std::size_t j = i; j > 0 && before(cameraOrder_[j], cameraOrder_[j - 1]); --j)
            std::swap(cameraOrder_[j], cameraOrder_[j - 1]);
    clearScreenUnlessACameraDoes();
    for (Camera* camera : cameraOrder_) drawCamera(*camera);
    if (settings_.antiAliasing && !cameraOrder_.empty()) smoothScreen();

    ui_->draw(scene_, *screen_, *textures_);
    renderMs_ = millisecondsBetween(start, Clock::now()) - waitedMs;
    if (overlay_) {
        updateOverlayText();
        ui_->drawOverlay(overlayText_, *screen_, *textures_);
    }
    ui_->endFrame();
    rendering_ = false;
    if (screenshotRequested_) {
        screenshotRequested_ = false;
        saveScreenshot(nextScreenshotPath());
    }
    const Clock::time_point presenting = Clock::now();
    context_->present(screen_->framebuffer(), screen_->size());
    lastFrameDone_ = gl::makeFence(context_->life());
    // Started now, the driver draws this frame while the game makes the next.
    glFlush();
    presentMs_ = waitedMs + millisecondsBetween(presenting, Clock::now());
    if (frameMs_ > 0.0) {
        totals_.frames += 1;
        totals_.frameMs += frameMs_;
        totals_.drawMs += renderMs_;
        totals_.showMs += presentMs_;
    }
}

// One frame queued at most. Without a window to wait on, frames would pile
// up in the driver, and a software GL holds each one's binned triangles
// until it is drawn: the more so the busier the machine. Returns the
// milliseconds waited, which count as showing the last frame.
double RenderSystem::waitForLastFrame() {
    if (!lastFrameDone_) return 0.0;
    const Clock::time_point began = Clock::now();
    lastFrameDone_.wait(1'000'000'000);
    lastFrameDone_.reset();
    return millisecondsBetween(began, Clock::now());
}

// Clearing costs a software rasterizer a pass over the screen: leave it to
// the first camera on the screen when that one clears colour and depth.
void RenderSystem::clearScreenUnlessACameraDoes() {
    for (const Camera* camera : cameraOrder_) {
        if (camera->targetTexture) continue;
        if (camera->clearFlags == CameraClear::Skybox || camera->clearFlags == CameraClear::Color) return;
        break;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, screen_->framebuffer());
    glViewport(0, 0, screen_->width(), screen_->height());
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderSystem::smoothScreen() {
    if (!smoothed_) smoothed_ = std::make_unique<RenderTexture>(screen_->width(), screen_->height());
    smoothed_->setSize(screen_->size());
    // Swapped in as the screen: with one depth buffer between them, what
    // borrows the screen's keeps it across the swap.
    if (!smoothed_->createSharingDepth(context_->life(), *screen_)) return;
    sceneRenderer_->smoothEdges(*screen_, *smoothed_);
    std::swap(screen_, smoothed_);
}

void RenderSystem::updateOverlayText() {
    const Clock::time_point now = Clock::now();
    // Four times a second: readable, and the label is not remade every frame.
    if (!overlayText_.empty() && millisecondsBetween(lastOverlayUpdate_, now) < 250.0) return;
    lastOverlayUpdate_ = now;
    // GL calls only queue work: a software driver does most of it while the
    // frame is shown, so that wait is told apart from drawing and the game.
    const double game = std::max(0.0, frameMs_ - renderMs_ - presentMs_);
    char line[160];
    std::snprintf(line, sizeof line, "%.1f ms/frame (%.0f fps): game %.1f, draw %.1f, show %.1f ms, %d draws",
                  frameMs_, frameMs_ > 0.0 ? 1000.0 / frameMs_ : 0.0, game, renderMs_, presentMs_, stats().drawCalls);
    overlayText_ = line;
}

void RenderSystem::renderCamera(Camera& camera) {
    if (!hasGraphics()) return;
    if (!rendering_) scene_.refresh(world_);
    drawCamera(camera);
}

// Drawn in place of the target and copied into it by the effects, so they
// draw with the target's depth buffer: a screen-sized one less, and later
// cameras on the target meet the depth of this camera's picture.
RenderTexture& RenderSystem::intermediate(std::size_t slot, RenderTexture& target) {
    const glm::ivec2 size = target.size();
    while (intermediates_.size() <= slot) intermediates_.push_back(std::make_unique<RenderTexture>(size.x, size.y));
    RenderTexture& t = *intermediates_[slot];
    t.setSize(size);
    t.createSharingDepth(context_->life(), target);
    return t;
}

void RenderSystem::drawCamera(Camera& camera) {
    RenderTexture& target = camera.targetTexture ? *camera.targetTexture : *screen_;
    if (!target.create(context_->life())) {
        world_.log().error("Render: [camera " + camera.gameObject().path() + "] cannot make its target texture");
        return;
    }
    const SceneInputs inputs{scene_, settings_, materials_, *textures_, models_};
    int effects = 0;
    camera.onRenderImage.forEach([&](const auto&) { ++effects; });
    if (effects == 0) {
        sceneRenderer_->drawCamera(camera, target, inputs);
        return;
    }
    // Drawn into a texture of the target's size, then passed through each
    // effect; the last one writes the target. Two slots per nesting level.
    const std::size_t base = 2 * effectDepth_++;
    RenderTexture* src = &intermediate(base, target);
    // A camera that keeps what is below it starts from the target's picture.
    if (camera.clearFlags == CameraClear::Depth || camera.clearFlags == CameraClear::Nothing) blit(target, *src);
    sceneRenderer_->drawCamera(camera, *src, inputs);
    int index = 0;
    camera.onRenderImage.forEach([&](const auto& effect) {
        const bool last = ++index == effects;
        RenderTexture* dst = last ? &target : &intermediate(base + (src == intermediates_[base].get() ? 1 : 0), target);
        effect(*src, *dst);
        src = dst;
    });
    --effectDepth_;
}

void RenderSystem::blit(RenderTexture& src, RenderTexture& dst) {
    if (!hasGraphics() || !src.create(context_->life()) || !dst.create(context_->life())) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, src.framebuffer());
    glDisable(GL_SCISSOR_TEST);
    if (src.size() == dst.size()) {
        // A plain copy into the texture: a software GL does it as one memory
        // copy, where a blit runs a drawing pass.
        glBindTexture(GL_TEXTURE_2D, dst.colorTexture());
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, src.width(), src.height());
        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst.framebuffer());
        glBlitFramebuffer(0, 0, src.width(), src.height(), 0, 0, dst.width(), dst.height(), GL_COLOR_BUFFER_BIT,
                          GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<std::uint8_t> RenderSystem::readPixels() const {
    return hasGraphics() ? screen_->readPixels() : std::vector<std::uint8_t>{};
}

bool RenderSystem::saveScreenshot(const std::filesystem::path& file) {
    const std::string tag = "Render: [screenshot " + file.string() + "] ";
    if (!hasGraphics()) {
        world_.log().error(tag + "no graphics context, nothing drawn");
        return false;
    }
    const std::vector<std::uint8_t> pixels = readPixels();
    std::string error;
    if (!writePng(file, pixels, screen_->size(), error)) {
        world_.log().error(tag + error);
        return false;
    }
    world_.log().info(tag + "saved " + std::to_string(screen_->width()) + "x" + std::to_string(screen_->height()));
    return true;
}

std::filesystem::path RenderSystem::nextScreenshotPath() const {
    std::filesystem::path dir = options_.screenshotDir;
    if (dir.empty()) {
        if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && *pictures) dir = pictures;
        else if (const char* home = std::getenv("HOME"); home && *home) dir = std::filesystem::path(home) / "Pictures";
        else dir = ".";
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path file = dir / (options_.screenshotPrefix + "-" + stamp + ".png");
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = dir / (options_.screenshotPrefix + "-" + stamp + "-" + std::to_string(n) + ".png");
    return file;
}

bool isSoftwareRasterizer(std::string_view glRenderer) {
    for (std::string_view cpu : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"})
        if (glRenderer.find(cpu) != std::string_view::npos) return true;
    return false;
}

glm::vec2 windowToCanvas(glm::vec2 point, glm::vec2 windowSize) {
    const glm::vec2 size = glm::max(windowSize, glm::vec2(1.0f));
    const glm::vec2 canvas = Canvas::sizeFor(size);
    return {point.x / size.x * canvas.x, (1.0f - point.y / size.y) * canvas.y};
}

}  // namespace engine
