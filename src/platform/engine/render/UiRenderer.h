#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/ShaderProgram.h"
#include "engine/render/TextCache.h"
#include "engine/render/UiAdapters.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class GameObject;
class Log;
class RenderScene;
class RenderTexture;
class Texture;
class TextureCache;

// Draws the screen-space canvases over the cameras' image: by sortingOrder,
// then hierarchy order; in each, parents before children, an object's Image
// (cropped by its fill, or nine-sliced) before its Text (aligned, wrapped
// when it asks, with its outline and shadow). CanvasGroups fade their
// subtrees; a held Button or ScreenButton draws its subtree pressed down.
// Each canvas's units scale uniformly to the framebuffer (see Canvas); a
// scroll view's descendants are clipped to its viewport.
class UiRenderer {
public:
    static std::unique_ptr<UiRenderer> create(bool gles, const gl::ContextLife& life, Log& log,
                                              std::filesystem::path fontFile);

    void draw(RenderScene& scene, RenderTexture& screen, TextureCache& textures);
    // A line of text in the top-left corner, in framebuffer pixels.
    void drawOverlay(std::string_view text, RenderTexture& screen, TextureCache& textures);
    void endFrame() { text_.endFrame(); }
    const TextCache& text() const { return text_; }

private:
    UiRenderer(bool gles, const gl::ContextLife& life, Log& log, std::filesystem::path fontFile);
    // The program for a fill mode, with or without a texture (built on first use).
    const ShaderProgram* program(int fillMode, bool textured);
    // The program for labels with an outline or a shadow (built on first use).
    const ShaderProgram* haloProgram();
    void begin(RenderTexture& screen, glm::vec2 canvasSize, const Texture& white);
    void setCanvasSize(glm::vec2 canvasSize);
    void quad(const Rect& rect, const Texture& texture, const glm::vec4& color, const FillShape& fill = {},
              const glm::vec4& uvRect = {0.0f, 0.0f, 1.0f, 1.0f});
    void haloQuad(const Rect& rect, const Texture& texture, const Text& text, float alpha);
    void use(const ShaderProgram& program, const Rect& rect);
    // A sprite in nine parts: corners kept, edges and middle stretched.
    void sliced(const Rect& rect, const Texture& texture, const glm::vec4& color, float border);
    void label(const Text& text, const Rect& rect, const Rect& clip, glm::vec2 scale, glm::ivec2 framebuffer,
               float alpha);
    // Limits drawing to `clip` (canvas units); false when nothing of it is on screen.
    static bool scissor(const Rect& clip, glm::vec2 scale, glm::ivec2 framebuffer);

    // Per UI node while a canvas is drawn.
    struct NodeClip {
        const GameObject* viewport = nullptr;  // the scroll view's viewport that this node's subtree waits for
        std::optional<Rect> children;          // where the node's descendants may draw
    };

    bool gles_;
    gl::ContextLife life_;
    Log* log_;
    // By fill mode and textured: a software rasterizer runs every fill's
    // test and the texture lookup for every pixel unless left out.
    std::array<std::optional<ShaderProgram>, 6> programs_;
    std::array<bool, 6> tried_{};
    std::optional<ShaderProgram> haloProgram_;
    bool haloTried_ = false;
    const ShaderProgram* bound_ = nullptr;
    const Texture* white_ = nullptr;
    glm::vec2 canvasSize_{1.0f};
    gl::VertexArray emptyVertexArray_;
    TextCache text_;
    std::vector<Rect> rects_;
    std::vector<float> alphas_;
    std::vector<NodeClip> clips_;
    std::vector<int> canvasOrder_;
};

}  // namespace engine
