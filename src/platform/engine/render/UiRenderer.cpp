/*
 * Draws UI canvases and a debug-style text line as blended quads into a render texture. `draw`
 * sorts the active canvases, then walks the nodes of each once, working out rectangle, opacity and
 * clip from the parent's results before drawing the node's image and text. Everything ends in
 * `quad` or `haloQuad`, which pick a shader program and place it through `use`. `begin` has to run
 * before any of them, as it sets the GL state, forgets the bound program and notes which texture
 * stands for plain white. Programs are built when first needed and kept, failures included.
 */
#include "engine/render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/image/Sprite.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/UiAdapters.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScreenButton.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

std::unique_ptr<UiRenderer> UiRenderer::create(bool gles, const gl::ContextLife& life, Log& log,
                                               std::filesystem::path fontFile) {
    // The constructor is private, so `std::make_unique` could not call it.
    std::unique_ptr<UiRenderer> ui(new UiRenderer(gles, life, log, std::move(fontFile)));
    // The one every label and sprite draws with; a broken shader shows here.
    if (!ui->program(0, true)) return nullptr;
    return ui;
}

// The vertex array holds no attributes; it exists because core profiles refuse to draw with none
// bound.
UiRenderer::UiRenderer(bool gles, const gl::ContextLife& life, Log& log, std::filesystem::path fontFile)
    : gles_(gles), life_(life), log_(&log), emptyVertexArray_(gl::makeVertexArray(life)),
      text_(std::move(fontFile), life, log) {}

const ShaderProgram* UiRenderer::program(int fillMode, bool textured) {
    // Two slots per fill mode, plain then textured: mode 2 with a texture gives 2 x 2 + 1 = 5, the
    // last of the six. The clamp keeps the index inside the arrays.
    const auto slot = static_cast<std::size_t>(std::clamp(fillMode, 0, 2) * 2 + (textured ? 1 : 0));
    if (!tried_[slot]) {
        // Marked before building, so a shader that fails is not compiled and logged again for
        // every quad.
        tried_[slot] = true;
        ShaderFeatures features;
        features.fill = fillMode;
        features.texture = textured;
        programs_[slot] = ShaderProgram::build(uiShader(), gles_, life_, *log_, features);
    }
    // The address stays the same for the renderer's life, which lets `use` compare programs by
    // pointer.
    return programs_[slot] ? &*programs_[slot] : nullptr;
}

// Built once like the others, but kept apart from the fill table: labels with a halo have no fill.
const ShaderProgram* UiRenderer::haloProgram() {
    if (!haloTried_) {
        haloTried_ = true;
        ShaderFeatures features;
        features.texture = true;
        features.halo = true;
        haloProgram_ = ShaderProgram::build(uiShader(), gles_, life_, *log_, features);
    }
    return haloProgram_ ? &*haloProgram_ : nullptr;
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
    // Other code may have changed the GL program since the last pass, so the first quad must bind
    // its own again.
    bound_ = nullptr;
    // Kept as a pointer for `quad` to compare with; the texture must outlive the pass.
    white_ = &white;
    canvasSize_ = canvasSize;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(emptyVertexArray_.get());
}

void UiRenderer::setCanvasSize(glm::vec2 canvasSize) {
    canvasSize_ = canvasSize;
    // `use` sends the size only when it switches programs. Without this, a program still bound
    // from the previous canvas would go on with that canvas's size.
    if (bound_) glUniform2f(bound_->location(Uniform::CanvasSize), canvasSize.x, canvasSize.y);
}

// Binds `p` (once for a run of quads) and places the quad at `rect`.
void UiRenderer::use(const ShaderProgram& p, const Rect& rect) {
    if (&p != bound_) {
        bound_ = &p;
        glUseProgram(p.id());
        // Uniform values belong to a program, so one that was unbound while the canvas changed
        // still holds the old size. Sending it at each switch covers that.
        glUniform2f(p.location(Uniform::CanvasSize), canvasSize_.x, canvasSize_.y);
    }
    const glm::vec2 size = rect.size();
    glUniform4f(p.location(Uniform::Rect), rect.min.x, rect.min.y, size.x, size.y);
}

// Positions are in canvas units. When the program could not be built, the quad is silently left
// out, as the failure was dealt with at build time.
void UiRenderer::quad(const Rect& rect, const Texture& texture, const glm::vec4& color, const FillShape& fill,
                      const glm::vec4& uvRect) {
    // A fill of zero shows nothing. The shape test alone would still keep points lying exactly on
    // the starting edge, where the distance is 0.
    if (fill.mode != FillShape::Whole && fill.amount <= 0.0f) return;
    // The white stand-in multiplies by one: plain colour, no lookup.
    const bool textured = &texture != white_;
    const ShaderProgram* p = program(fill.mode, textured);
    if (!p) return;
    use(*p, rect);
    if (textured) {
        // Compressed textures keep their top row at v = 0: read them upside down.
        const glm::vec4 uv =
            texture.topRowAtZero() ? glm::vec4(uvRect.x, 1.0f - uvRect.y, uvRect.z, -uvRect.w) : uvRect;
        glUniform4f(p->location(Uniform::UvRect), uv.x, uv.y, uv.z, uv.w);
        glBindTexture(GL_TEXTURE_2D, texture.id());
    }
    glUniform4fv(p->location(Uniform::Color), 1, glm::value_ptr(color));
    // The fill uniforms matter just to programs built with a fill mode; whole quads use one
    // without the test.
    if (fill.mode != FillShape::Whole) {
        glUniform1f(p->location(Uniform::FillAmount), fill.amount);
        glUniform4fv(p->location(Uniform::FillShape), 1, glm::value_ptr(fill.params));
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

// Sizes are in canvas units, so the border scales with the canvas and not with the sprite's
// resolution.
void UiRenderer::sliced(const Rect& rect, const Texture& texture, const glm::vec4& color, float border) {
    // Columns and rows: the border, the stretched middle, the border; the
    // sprite's outer quarters go to the borders.
    const glm::vec2 size = rect.size();
    // Capped at half the size so that opposite borders cannot overlap. A 30 x 100 rectangle with
    // border 20 gets borders 15 wide and 20 high, and its middle column shrinks to nothing.
    const glm::vec2 b = glm::min(glm::vec2(border), 0.5f * size);
    const float xs[4] = {rect.min.x, rect.min.x + b.x, rect.max.x - b.x, rect.max.x};
    const float ys[4] = {rect.min.y, rect.min.y + b.y, rect.max.y - b.y, rect.max.y};
    constexpr float kUv[4] = {0.0f, 0.25f, 0.75f, 1.0f};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const Rect part{{xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}};
            // Skips parts squeezed to nothing by the cap above.
            if (part.size().x <= 0.0f || part.size().y <= 0.0f) continue;
            quad(part, texture, color, {},
                 {kUv[column], kUv[row], kUv[column + 1] - kUv[column], kUv[row + 1] - kUv[row]});
        }
}

// Returns without touching the scissor state when nothing is left to draw. After true, the caller
// has to turn the test off again.
bool UiRenderer::scissor(const Rect& clip, glm::vec2 scale, glm::ivec2 framebuffer) {
    // Rounds inwards, so a pixel partly outside the clip is left out: 10.2 to 20.8 at scale 1
    // gives pixels 11 up to 20, 9 wide. Canvas and GL both count y upwards, so no flip is needed.
    const glm::ivec2 clipMin = glm::clamp(glm::ivec2(glm::ceil(clip.min * scale)), glm::ivec2(0), framebuffer);
    const glm::ivec2 clipMax = glm::clamp(glm::ivec2(glm::floor(clip.max * scale)), glm::ivec2(0), framebuffer);
    // Also keeps negative sizes from reaching `glScissor`, which reports an error for them.
    if (clipMax.x <= clipMin.x || clipMax.y <= clipMin.y) return false;
    glEnable(GL_SCISSOR_TEST);
    glScissor(clipMin.x, clipMin.y, clipMax.x - clipMin.x, clipMax.y - clipMin.y);
    return true;
}

namespace {

// Where a side of the text's picture goes in its rectangle (pixels).
float aligned(float low, float high, float size, int where) {
    // With low 0, high 100 and size 40 the result is 0 for the low side, 60 for the high side and
    // 30 for the middle. A picture larger than the rectangle overflows both ends when centred.
    if (where < 0) return low;
    if (where > 0) return high - size;
    return 0.5f * (low + high - size);
}

// Gives -1 for the low side, 1 for the high side and 0 for the rest, as `aligned` expects; the
// comparison's bool becomes the 0 or 1.
int sideOf(HorizontalAlignment a) { return a == HorizontalAlignment::Left ? -1 : a == HorizontalAlignment::Right; }
int sideOf(VerticalAlignment a) { return a == VerticalAlignment::Bottom ? -1 : a == VerticalAlignment::Top; }

// Scales opacity alone: the blend function multiplies the colour by alpha, so dimming the colour
// too would fade it twice.
glm::vec4 faded(glm::vec4 colour, float alpha) { return {glm::vec3(colour), colour.a * alpha}; }

float groupAlpha(const RenderScene::UiNode& node) {
    const CanvasGroup* group = node.group.get();
    // A missing or disabled group counts as fully opaque, leaving the inherited opacity unchanged.
    return group && group->isActiveAndEnabled() ? std::clamp(group->alpha, 0.0f, 1.0f) : 1.0f;
}

bool held(const RenderScene::UiNode& node) {
    const Button* button = node.button.get();
    const ScreenButton* screenButton = node.screenButton.get();
    // A button that stops being interactable while held springs back at once; a screen button has
    // just its held state to go by.
    return (button && button->held() && button->interactable) || (screenButton && screenButton->held());
}

// A held button sinks: a little smaller and lower, its contents with it.
Rect pressedDown(const Rect& rect) {
    // A square from (0, 0) to (100, 100) gets centre (50, 47) and half size 46, so it is drawn
    // from (4, 1) to (96, 93).
    const glm::vec2 centre = 0.5f * (rect.min + rect.max) - glm::vec2(0.0f, 0.03f * rect.size().y);
    const glm::vec2 half = 0.5f * 0.92f * rect.size();
    return {centre - half, centre + half};
}

}  // namespace

// Takes canvas units but lays the text out in framebuffer pixels, then converts back for the quad.
// The scissor test is expected to be off on entry and is off again on return.
void UiRenderer::label(const Text& text, const Rect& rect, const Rect& clip, glm::vec2 scale, glm::ivec2 framebuffer,
                       float alpha) {
    const TextLook look = lookOf(text);
    // The font size follows the vertical scale, so glyphs are made at the size they are shown: 20
    // units at scale 1.5 give 30 pixels.
    const int pixelSize = static_cast<int>(std::lround(text.fontSize * scale.y));
    const int width = static_cast<int>(std::floor(rect.size().x * scale.x));
    if (pixelSize <= 0 || width <= 0) return;
    const TextHalo halo = haloOf(text, scale);
    // The text component's address identifies the label to the text cache. Width 0 asks for no
    // wrapping.
    const TextPicture picture =
        text_.label(&text, text.text, pixelSize, look.wrap ? width : 0, look.horizontal, halo);
    if (!picture.texture) return;
    // The glyphs aligned in the rectangle, on whole pixels so they stay
    // sharp; the halo reaches past them.
    const float margin = static_cast<float>(picture.margin);
    // The margin surrounds the glyphs on all sides: a 110 x 30 picture with margin 5 holds 100 x
    // 20 of text. Aligning by the inner size keeps a label in place whether or not it has a halo.
    const glm::vec2 sizePx = glm::vec2(picture.texture->size()) - 2.0f * margin;
    const glm::vec2 low = rect.min * scale;
    const glm::vec2 high = rect.max * scale;
    const glm::vec2 minPx = glm::round(glm::vec2(aligned(low.x, high.x, sizePx.x, sideOf(look.horizontal)),
                                                 aligned(low.y, high.y, sizePx.y, sideOf(look.vertical))));
    // The margin is put back here so that the quad covers the whole picture, one texel to a pixel.
    const Rect placed{(minPx - margin) / scale, (minPx + sizePx + margin) / scale};
    // The halo may spill past the rectangle by its margin, no further.
    const Rect room{rect.min - margin / scale, rect.max + margin / scale};
    // The enclosing clip still wins over the added margin, so a halo cannot leak out of a scroll
    // view.
    if (!scissor(intersect(room, clip), scale, framebuffer)) return;
    if (halo.any())
        haloQuad(placed, *picture.texture, text, alpha);
    else
        quad(placed, *picture.texture, faded(text.color, alpha));
    glDisable(GL_SCISSOR_TEST);
}

void UiRenderer::haloQuad(const Rect& rect, const Texture& texture, const Text& text, float alpha) {
    const ShaderProgram* p = haloProgram();
    if (!p) return;
    // Goes through `use` like the plain quads, so `bound_` stays true to GL when halo and plain
    // labels alternate.
    use(*p, rect);
    glUniform4f(p->location(Uniform::UvRect), 0.0f, 0.0f, 1.0f, 1.0f);
    glBindTexture(GL_TEXTURE_2D, texture.id());
    const glm::vec4 colour = faded(text.color, alpha);
    glUniform4fv(p->location(Uniform::Color), 1, glm::value_ptr(colour));
    glUniform4fv(p->location(Uniform::OutlineColor), 1, glm::value_ptr(text.outlineColor));
    glUniform4fv(p->location(Uniform::ShadowColor), 1, glm::value_ptr(text.shadowColor));
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}

void UiRenderer::draw(RenderScene& scene, RenderTexture& screen, TextureCache& textures) {
    // Done before the early return, so uploads of dead textures are released even while no canvas
    // exists.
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
        // Equal orders fall back to the index, as `std::sort` does not keep the order of equal
        // elements by itself.
        return sa != sb ? sa < sb : a < b;
    });

    const glm::ivec2 framebuffer = screen.size();
    // The size given here is provisional: each canvas sets its own in the loop before anything is
    // drawn.
    begin(screen, Canvas::kReferenceSize, textures.white());
    for (int index : canvasOrder_) {
        const RenderScene::CanvasEntry& entry = canvases[static_cast<std::size_t>(index)];
        const Rect canvasRect = entry.canvas->rect();
        // Framebuffer pixels per canvas unit: 1920 pixels over a 1280 unit wide canvas give 1.5.
        const glm::vec2 scale = glm::vec2(framebuffer) / canvasRect.size();
        setCanvasSize(canvasRect.size());
        // These vectors are members so that their memory is reused between canvases and frames.
        rects_.resize(entry.nodes.size());
        alphas_.resize(entry.nodes.size());
        clips_.assign(entry.nodes.size(), {});
        // Relies on parents standing before their children in `nodes`: a node reads its parent's
        // entries, which must be filled for this canvas already.
        for (std::size_t n = 0; n < entry.nodes.size(); ++n) {
            const RenderScene::UiNode& node = entry.nodes[n];
            // Meaningless for a root, whose parent index is negative; the uses below test for that
            // first.
            const auto up = static_cast<std::size_t>(node.parent);
            const Rect& parent = node.parent < 0 ? canvasRect : rects_[up];
            rects_[n] = node.rect ? node.rect->rectIn(parent) : parent;
            // Done after layout and stored, so children are laid out in the shrunken rectangle and
            // sink along with the button.
            if (held(node)) rects_[n] = pressedDown(rects_[n]);
            const Rect& rect = rects_[n];
            // Opacity multiplies down the tree: a group at 0.5 inside another at 0.5 draws at
            // 0.25.
            alphas_[n] = (node.parent < 0 ? 1.0f : alphas_[up]) * groupAlpha(node);
            const float alpha = alphas_[n];
            // A scroll view's content shows only inside its viewport, as the hit test sees it.
            const NodeClip inherited = node.parent < 0 ? NodeClip{} : clips_[up];
            NodeClip& clip = clips_[n];
            clip = inherited;
            // Names the object whose rectangle will clip, by default the scroll view itself. The
            // pointer travels down the subtree until the node with that object is reached.
            if (const ScrollRect* scroll = node.scroll.get(); scroll && scroll->isActiveAndEnabled())
                clip.viewport = scroll->viewport ? &scroll->viewport->gameObject() : &node.rect->gameObject();
            // Reached the viewport: its rectangle starts to clip the descendants. Intersecting
            // with the inherited clip keeps a nested scroll view inside the outer one.
            if (node.rect && clip.viewport == &node.rect->gameObject())
                clip.children = inherited.children ? intersect(*inherited.children, rect) : rect;
            // The node itself obeys the clip from above; the one it sets up applies from its
            // children on.
            const Rect drawClip = inherited.children.value_or(canvasRect);
            // Skips just the drawing. The node's rectangle, opacity and clip are stored by now, as
            // its children will read them.
            if (inherited.children && !scissor(drawClip, scale, framebuffer)) continue;
            if (const Image* image = node.image.get(); image && image->isActiveAndEnabled() && alpha > 0.0f) {
                const FillShape fill = fillShapeOf(*image);
                const glm::vec4 colour = faded(image->color, alpha);
                // A run-time sprite comes before a named one, and an image with neither is a plain
                // coloured rectangle. Slicing applies to named sprites shown whole; a partial fill
                // draws them as a single quad.
                if (const Sprite* made = image->runtimeSprite.get()) {
                    quad(rect, textures.runtime(made->sharedTexture()), colour, fill, made->uvRect());
                } else if (image->sprite.empty()) {
                    quad(rect, textures.white(), colour, fill);
                } else if (image->border > 0.0f && fill.mode == FillShape::Whole) {
                    sliced(rect, textures.sprite(image->sprite), colour, image->border);
                } else {
                    quad(rect, textures.sprite(image->sprite), colour, fill);
                }
            }
            // The label sets a scissor of its own from `drawClip`, so the image's must not linger.
            glDisable(GL_SCISSOR_TEST);
            if (const Text* text = node.text.get();
                text && text->isActiveAndEnabled() && !text->text.empty() && alpha > 0.0f)
                label(*text, rect, drawClip, scale, framebuffer, alpha);
        }
    }
    // Leaves blending off and nothing bound, so later GL calls cannot alter the screen's
    // framebuffer or the vertex array by accident.
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void UiRenderer::drawOverlay(std::string_view text, RenderTexture& screen, TextureCache& textures) {
    // With the canvas as large as the framebuffer, one unit is one pixel and the text is drawn
    // unscaled.
    const glm::vec2 size = glm::vec2(screen.size());
    begin(screen, size, textures.white());
    constexpr float kPad = 6.0f;
    // The renderer's own address serves as the cache key, as there is no text component here; 18
    // is the size in pixels and 0 turns wrapping off.
    const Texture* t = text_.label(this, text, 18, 0, HorizontalAlignment::Left).texture;
    if (t) {
        const glm::vec2 textSize = glm::vec2(t->size());
        // Bottom left: the corners above hold the game's portrait and pause button.
        const Rect box{{0.0f, 0.0f}, {textSize.x + 2 * kPad, textSize.y + 2 * kPad}};
        // The backing goes first so that the text blends over it. Text of 100 x 20 gets a box of
        // 112 x 32 and sits 6 pixels in from each side.
        quad(box, textures.white(), {0.0f, 0.0f, 0.0f, 0.6f});
        quad({box.min + kPad, box.max - kPad}, *t, {1.0f, 1.0f, 0.6f, 1.0f});
    }
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
