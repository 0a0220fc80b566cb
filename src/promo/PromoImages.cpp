/*
 * Turns image addresses into sprites, one awaited request after another, and puts a finished
 * sprite on a UI image. downloadSprites runs appendSprite for each index, and appendSprite adds a
 * missing-image sprite when it gets no picture, so a failed download does not shift the sprites
 * after it.
 */
#include "promo/PromoImages.h"

#include "engine/core/World.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/Image.h"
#include "promo/PromoService.h"

namespace promo {

namespace {

// The copy takes the caller's format, so a failed download gives the same kind of texture as a
// successful one.
std::shared_ptr<const engine::Texture2D> missingTexture(engine::TextureFormat format) {
    const engine::Texture2D& missing = engine::Texture2D::missingImage();
    auto copy = std::make_shared<engine::Texture2D>(missing.size(), format);
    copy->copyFrom(missing);
    return copy;
}

}  // namespace

engine::Routine appendSprite(engine::World& world, std::string address, SpriteStyle style,
                             std::shared_ptr<SpriteList> into) {
    std::shared_ptr<const engine::Texture2D> texture;
    if (isWebAddress(address)) {
        auto request = engine::ImageRequest::get(world, address, style.format);
        co_await request;
        texture = request->texture();
    }
    // Covers both ways to get here without a picture: the address was never requested, or the
    // request gave no texture.
    if (!texture) texture = missingTexture(style.format);
    const engine::SpriteRect whole{0.0f, 0.0f, float(texture->width()), float(texture->height())};
    into->push_back(engine::Sprite::create(texture, whole, style.pivot));
}

engine::Routine downloadSprites(engine::World& world, std::shared_ptr<const TextList> addresses,
                                std::shared_ptr<const TextList> bound, SpriteStyle style,
                                std::shared_ptr<SpriteList> into) {
    // With 5 addresses and a `bound` of 3, three sprites are added. Awaiting each one keeps them
    // in address order.
    for (std::size_t i = 0; i < bound->size() && i < addresses->size(); ++i)
        co_await appendSprite(world, (*addresses)[i], style, into);
}

void showSprite(engine::GameObject* object, std::shared_ptr<const engine::Sprite> sprite) {
    auto* image = object ? object->getComponent<engine::Image>() : nullptr;
    if (!image) return;
    image->runtimeSprite = std::move(sprite);
    // The image's colour tints what it draws: the placeholder's would darken the picture.
    image->color = glm::vec4(1.0f);
}

}  // namespace promo
