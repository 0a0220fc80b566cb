/*
 * Admits only rectangles that lie inside the texture, then scales them to texture coordinates when
 * asked.
 */
#include "engine/image/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<const Texture2D> texture, SpriteRect rect, glm::vec2 pivot,
                                       float pixelsPerUnit) {
    // The negated comparison also refuses a NaN pixelsPerUnit.
    if (!texture || rect.width <= 0.0f || rect.height <= 0.0f || rect.x < 0.0f || rect.y < 0.0f ||
        rect.x + rect.width > static_cast<float>(texture->width()) ||
        rect.y + rect.height > static_cast<float>(texture->height()) || !(pixelsPerUnit > 0.0f))
        return nullptr;
    return std::shared_ptr<Sprite>(new Sprite(std::move(texture), rect, pivot, pixelsPerUnit));
}

glm::vec4 Sprite::uvRect() const {
    const glm::vec2 size = glm::vec2(texture_->size());
    return {rect_.x / size.x, rect_.y / size.y, rect_.width / size.x, rect_.height / size.y};
}

}  // namespace engine
