#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/image/Sprite.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiAdapters.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

std::unique_ptr<UiRenderer> UiRenderer::create(bool gles, const gl::ContextLife& life, Log& log,
                                               std::filesystem::path fontFile) {
    std::unique_ptr<UiRenderer> ui(new UiRenderer(gles, life, log, std::move(fontFile)));
    // The one every label and sprite draws with; a broken shader shows here.
    if (!ui->program(0, true)) return nullptr;
    return ui;
}

UiRenderer::UiRenderer(bool gles, const gl::ContextLife& life, Log& log, std::filesystem::path fontFile)
    : gles_(gles), life_(life), log_(&log), emptyVertexArray_(gl::makeVertexArray(life)),
      text_(std::move(fontFile), life, log) {}

const ShaderProgram* UiRenderer::program(int fillMode, bool textured) {
    const auto slot = static_cast<std::size_t>(std::clamp(fillMode, 0, 2) * 2 + (textured ? 1 : 0));
    if (!tried_[slot]) {
        tried_[slot] = true;
        ShaderFeatures features;
        features.fill = fillMode;
        features.texture = textured;
        programs_[slot] = ShaderProgram::build(uiShader(), gles_, life_, *log_, features);
    }
    return programs_[slot] ? &*programs_[slot] : nullptr;
}

void UiRenderer::begin(RenderTexture& screen, glm::vec2 canvasSize, const Texture& white) {
    glBindFramebuffer(GL_FRAMEBUFFER, screen.framebuffer());
    glViewport(0, 0, screen.width(), screen.height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Colour blends over; the framebuffer's alpha stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    bound_ = nullptr;
    white_ = &white;
    canvasSize_ = canvasSize;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(emptyVertexArray_.get());
}

void UiRenderer::setCanvasSize(glm::vec2 canvasSize) {
    canvasSize_ = canvasSize;
    if (bound_) glUniform2f(bound_->location(Uniform::CanvasSize), canvasSize.x, canvasSize.y);
}

void UiRenderer::quad(const Rect& rect, const Texture& texture, const glm::vec4& color, const FillShape& fill,
                      const glm::vec4& uvRect) {
    if (fill.mode != FillShape::Whole && fill.amount <= 0.0f) return;
    // The white stand-in multiplies by one: plain colour, no lookup.
    const bool textured = &texture != white_;
    const ShaderProgram* p = program(fill.mode, textured);
    if (!p) return;
    if (p != bound_) {
        bound_ = p;
        glUseProgram(p->id());
        glUniform2f(p->location(Uniform::CanvasSize), canvasSize_.x, canvasSize_.y);
    }
    const glm::vec2 size = rect.size();
    glUniform4f(p->location(Uniform::Rect), rect.min.x, rect.min.y, size.x, size.y);
    if (textured) {
        // Compressed textures keep their top row at v = 0: read them upside down.
        const glm::vec4 uv =
            texture.topRowAtZero() ? glm::vec4(uvRect.x, 1.0f - uvRect.y, uvRect.z, -uvRect.w) : uvRect;
        glUniform4f(p->location(Uniform::UvRect), uv.x, uv.y, uv.z, uv.w);
        glBindTexture(GL_TEXTURE_2D, texture.id());
    }
    glUniform4fv(p->location(Uniform::Color), 1, glm::value_ptr(color));
    if (fill.mode != FillShape::Whole) {
        glUniform1f(p->location(Uniform::FillAmount), fill.amount);
        glUniform4fv(p->location(Uniform::FillShape), 1, glm::value_ptr(fill.params));
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

bool UiRenderer::scissor(const Rect& clip, glm::vec2 scale, glm::ivec2 framebuffer) {
    const glm::ivec2 clipMin = glm::clamp(glm::ivec2(glm::ceil(clip.min * scale)), glm::ivec2(0), framebuffer);
    const glm::ivec2 clipMax = glm::clamp(glm::ivec2(glm::floor(clip.max * scale)), glm::ivec2(0), framebuffer);
    if (clipMax.x <= clipMin.x || clipMax.y <= clipMin.y) return false;
    glEnable(GL_SCISSOR_TEST);
    glScissor(clipMin.x, clipMin.y, clipMax.x - clipMin.x, clipMax.y - clipMin.y);
    return true;
}

namespace {

// Where a side of the text's picture goes in its rectangle (pixels).
float aligned(float low, float high, float size, int where) {
    if (where < 0) return low;
    if (where > 0) return high - size;
    return 0.5f * (low + high - size);
}

int sideOf(HorizontalAlignment a) { return a == HorizontalAlignment::Left ? -1 : a == HorizontalAlignment::Right; }
int sideOf(VerticalAlignment a) { return a == VerticalAlignment::Bottom ? -1 : a == VerticalAlignment::Top; }

}  // namespace

void UiRenderer::label(const Text& text, const Rect& rect, const Rect& clip, glm::vec2 scale, glm::ivec2 framebuffer) {
    const TextLook look = lookOf(text);
    const int pixelSize = static_cast<int>(std::lround(text.fontSize * scale.y));
    const int width = static_cast<int>(std::floor(rect.size().x * scale.x));
    if (pixelSize <= 0 || width <= 0) return;
    const Texture* t = text_.label(&text, text.text, pixelSize, look.wrap ? width : 0, look.horizontal);
    if (!t) return;
    // Aligned in the rectangle, on whole pixels so glyphs stay sharp.
    const glm::vec2 sizePx = glm::vec2(t->size());
    const glm::vec2 low = rect.min * scale;
    const glm::vec2 high = rect.max * scale;
    const glm::vec2 minPx = glm::round(glm::vec2(aligned(low.x, high.x, sizePx.x, sideOf(look.horizontal)),
                                                 aligned(low.y, high.y, sizePx.y, sideOf(look.vertical))));
    const Rect placed{minPx / scale, (minPx + sizePx) / scale};
    if (!scissor(intersect(rect, clip), scale, framebuffer)) return;
    quad(placed, *t, text.color);
    glDisable(GL_SCISSOR_TEST);
}

void UiRenderer::draw(RenderScene& scene, RenderTexture& screen, TextureCache& textures) {
    textures.collectRuntime();
    auto& canvases = scene.canvases();
    if (canvases.empty()) return;
    canvasOrder_.clear();
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        const Canvas* c = canvases[i].canvas.get();
        if (c && c->isActiveAndEnabled()) canvasOrder_.push_back(static_cast<int>(i));
    }
    std::sort(canvasOrder_.begin(), canvasOrder_.end(), [&](int a, int b) {
        const int sa = canvases[static_cast<std::size_t>(a)].canvas->sortingOrder;
        const int sb = canvases[static_cast<std::size_t>(b)].canvas->sortingOrder;
        return sa != sb ? sa < sb : a < b;
    });

    const glm::ivec2 framebuffer = screen.size();
    begin(screen, Canvas::kReferenceSize, textures.white());
    for (int index : canvasOrder_) {
        const RenderScene::CanvasEntry& entry = canvases[static_cast<std::size_t>(index)];
        const Rect canvasRect = entry.canvas->rect();
        const glm::vec2 scale = glm::vec2(framebuffer) / canvasRect.size();
        setCanvasSize(canvasRect.size());
        rects_.resize(entry.nodes.size());
        clips_.assign(entry.nodes.size(), {});
        for (std::size_t n = 0; n < entry.nodes.size(); ++n) {
            const RenderScene::UiNode& node = entry.nodes[n];
            const auto up = static_cast<std::size_t>(node.parent);
            const Rect& parent = node.parent < 0 ? canvasRect : rects_[up];
            rects_[n] = node.rect ? node.rect->rectIn(parent) : parent;
            const Rect& rect = rects_[n];
            // A scroll view's content shows only inside its viewport, as the hit test sees it.
            const NodeClip inherited = node.parent < 0 ? NodeClip{} : clips_[up];
            NodeClip& clip = clips_[n];
            clip = inherited;
            if (const ScrollRect* scroll = node.scroll.get(); scroll && scroll->isActiveAndEnabled())
                clip.viewport = scroll->viewport ? &scroll->viewport->gameObject() : &node.rect->gameObject();
            if (node.rect && clip.viewport == &node.rect->gameObject())
                clip.children = inherited.children ? intersect(*inherited.children, rect) : rect;
            const Rect drawClip = inherited.children.value_or(canvasRect);
            if (inherited.children && !scissor(drawClip, scale, framebuffer)) continue;
            if (const Image* image = node.image.get(); image && image->isActiveAndEnabled()) {
                const FillShape fill = fillShapeOf(*image);
                if (const Sprite* made = image->runtimeSprite.get()) {
                    quad(rect, textures.runtime(made->sharedTexture()), image->color, fill, made->uvRect());
                } else {
                    const Texture& t = image->sprite.empty() ? textures.white() : textures.sprite(image->sprite);
                    quad(rect, t, image->color, fill);
                }
            }
            glDisable(GL_SCISSOR_TEST);
            if (const Text* text = node.text.get(); text && text->isActiveAndEnabled() && !text->text.empty())
                label(*text, rect, drawClip, scale, framebuffer);
        }
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void UiRenderer::drawOverlay(std::string_view text, RenderTexture& screen, TextureCache& textures) {
    const glm::vec2 size = glm::vec2(screen.size());
    begin(screen, size, textures.white());
    constexpr float kPad = 6.0f;
    const Texture* t = text_.label(this, text, 18, 0, HorizontalAlignment::Left);
    if (t) {
        const glm::vec2 textSize = glm::vec2(t->size());
        // Bottom left: the corners above hold the game's portrait and pause button.
        const Rect box{{0.0f, 0.0f}, {textSize.x + 2 * kPad, textSize.y + 2 * kPad}};
        quad(box, textures.white(), {0.0f, 0.0f, 0.0f, 0.6f});
        quad({box.min + kPad, box.max - kPad}, *t, {1.0f, 1.0f, 0.6f, 1.0f});
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
