#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/image/Texture2D.h"

namespace engine {

// A rectangle of a texture in pixels; the origin is the texture's
// bottom-left corner, y grows upwards.
struct SpriteRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// A picture for a UI Image cut from a run-time texture: a rectangle of it and
// a pivot. Keeps the texture alive.
class Sprite {
public:
    // The pivot is relative to the rectangle: (0, 0) its bottom-left corner,
    // (0.5, 0.5) its centre. Null when the rectangle is empty or leaves the
    // texture, or the texture is null.
    static std::shared_ptr<Sprite> create(std::shared_ptr<const Texture2D> texture, SpriteRect rect,
                                          glm::vec2 pivot, float pixelsPerUnit = 100.0f);

    const Texture2D& texture() const { return *texture_; }
    const std::shared_ptr<const Texture2D>& sharedTexture() const { return texture_; }
    const SpriteRect& rect() const { return rect_; }
    glm::vec2 pivot() const { return pivot_; }
    // The pivot in pixels from the rectangle's bottom-left corner.
    glm::vec2 pivotPixels() const { return pivot_ * glm::vec2(rect_.width, rect_.height); }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The rectangle in texture coordinates (0..1, v up): x, y, width, height.
    glm::vec4 uvRect() const;

private:
    Sprite(std::shared_ptr<const Texture2D> texture, SpriteRect rect, glm::vec2 pivot, float pixelsPerUnit)
        : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

    std::shared_ptr<const Texture2D> texture_;
    SpriteRect rect_;
    glm::vec2 pivot_;
    float pixelsPerUnit_;
};

}  // namespace engine
