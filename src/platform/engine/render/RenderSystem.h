#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/render/GraphicsContext.h"
#include "engine/model/ModelLibrary.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"

namespace engine {

class Camera;
class RenderTexture;
class SceneRenderer;
class TextureCache;
class UiRenderer;

struct RenderStats {
    int drawCalls = 0;         // in the last frame
    int textTexturesMade = 0;  // since the start: labels are remade only on change
};

struct RenderSystemOptions {
    // Holds textures/ (sprites), materials/ and models/.
    std::filesystem::path contentRoot = "content";
    std::filesystem::path fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // F12 saves here; empty: $XDG_PICTURES_DIR, else ~/Pictures.
    std::filesystem::path screenshotDir;
    std::string screenshotPrefix = "screenshot";
};

// Draws the world once per frame in the render phase: every enabled camera
// by depth (those with a target texture first), then the UI canvases, then
// the frame-time overlay; finally it shows the frame. Without a context (or
// when its shaders fail) it reports once and draws nothing.
//
// It owns the window's events: input() pumps them to every listener added
// with addEventListener, so add it to the world before systems that read them.
class RenderSystem final : public WorldSystem {
public:
    RenderSystem(World& world, std::unique_ptr<GraphicsContext> context, RenderSystemOptions options = {});
    ~RenderSystem() override;

    bool hasGraphics() const { return sceneRenderer_ != nullptr; }
    GraphicsContext* context() const { return context_.get(); }
    RenderSettings& settings() { return settings_; }
    MaterialLibrary& materials() { return materials_; }
    // glTF models for MeshRenderer::model: content/models/<name>.glb.
    ModelLibrary& models() { return models_; }
    // nullptr without graphics.
    TextureCache* textures() const { return textures_.get(); }
    // A sprite for Image::sprite from encoded bytes (PNG, JPEG...).
    bool addSprite(const std::string& name, std::span<const std::uint8_t> encoded);

    void input() override;
    void render() override;

    // Draws one camera now into its target (with its image effects).
    void renderCamera(Camera& camera);
    // Copies colour from src to dst, scaling when their sizes differ.
    void blit(RenderTexture& src, RenderTexture& dst);

    // What the cameras and the UI drew this frame (the screenshot's pixels).
    RenderTexture* screen() const { return screen_.get(); }
    // RGBA, top row first; empty without graphics.
    std::vector<std::uint8_t> readPixels() const;
    // One log line either way; false when nothing could be written.
    bool saveScreenshot(const std::filesystem::path& file);

    ListenerId addEventListener(GraphicsContext::EventListener listener);
    void removeEventListener(ListenerId id);

    // Sums over the frames shown so far (the first, which has no frame time
    // before it, left out): where the time of a frame goes.
    struct FrameTotals {
        int frames = 0;
        double frameMs = 0.0;
        double drawMs = 0.0;
        double showMs = 0.0;
    };
    const FrameTotals& frameTotals() const { return totals_; }

    bool overlayVisible() const { return overlay_; }
    void setOverlayVisible(bool visible) { overlay_ = visible; }
    RenderStats stats() const;

private:
    void handleWindowEvent(const SDL_Event& event);
    void drawCamera(Camera& camera);
    RenderTexture& intermediate(std::size_t slot, RenderTexture& target);
    std::filesystem::path nextScreenshotPath() const;
    void updateOverlayText();
    void smoothScreen();
    void clearScreenUnlessACameraDoes();
    double waitForLastFrame();

    World& world_;
    std::unique_ptr<GraphicsContext> context_;
    RenderSystemOptions options_;
    RenderSettings settings_;
    MaterialLibrary materials_;
    ModelLibrary models_;
    RenderScene scene_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SceneRenderer> sceneRenderer_;
    std::unique_ptr<UiRenderer> ui_;
    std::unique_ptr<RenderTexture> screen_;
    // The picture with its edges smoothed is drawn here, then swapped in.
    std::unique_ptr<RenderTexture> smoothed_;
    std::vector<std::unique_ptr<RenderTexture>> intermediates_;
    std::vector<Camera*> cameraOrder_;
    // Set when a frame is shown: the next waits for it before drawing.
    gl::Fence lastFrameDone_;
    std::size_t effectDepth_ = 0;
    bool rendering_ = false;
    bool overlay_ = false;
    bool screenshotRequested_ = false;
    std::chrono::steady_clock::time_point lastFrame_{};
    std::chrono::steady_clock::time_point lastOverlayUpdate_{};
    double frameMs_ = 0.0;
    double renderMs_ = 0.0;
    // Showing the last frame: where the driver finishes the queued drawing.
    double presentMs_ = 0.0;
    FrameTotals totals_;
    std::string overlayText_;
};

// A window point (SDL mouse coordinates: origin top-left, in the window's
// size) in canvas units (origin bottom-left) of a canvas with the default
// reference resolution and match, scaled for that window.
glm::vec2 windowToCanvas(glm::vec2 point, glm::vec2 windowSize);

// True for a GL_RENDERER string of a renderer that draws on the CPU; the
// RenderSystem then starts with RenderSettings::antiAliasing off.
bool isSoftwareRasterizer(std::string_view glRenderer);

}  // namespace engine
