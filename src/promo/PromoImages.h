#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Routine.h"
#include "engine/image/Sprite.h"
#include "engine/image/Texture2D.h"

namespace engine {
class Component;
class GameObject;
class World;
}  // namespace engine

namespace promo {

using TextList = std::vector<std::string>;
using SpriteList = std::vector<std::shared_ptr<const engine::Sprite>>;

// How a downloaded image becomes a sprite: the catalog loader keeps a new
// ETC1 texture with the pivot in the centre; the variants and the fallback
// list keep the decoder's texture with the pivot bottom-left.
struct SpriteStyle {
    engine::TextureFormat format;
    glm::vec2 pivot;
};
inline constexpr SpriteStyle kCatalogSprite{engine::TextureFormat::Etc1Rgb, {0.5f, 0.5f}};
inline constexpr SpriteStyle kDecodedSprite{engine::TextureFormat::Rgba8, {0.0f, 0.0f}};

// Downloads one image and appends exactly one sprite to `into`: the picture,
// or the engine's missing image when the download fails, does not decode or
// the address is not a web address (which is then not requested).
engine::Routine appendSprite(engine::World& world, std::string address, SpriteStyle style,
                             std::shared_ptr<SpriteList> into);

// Element by element, one request at a time, no pause: one sprite per
// address while i is below the size of `bound` (the address list itself, or
// `link` for the icons).
engine::Routine downloadSprites(engine::World& world, std::shared_ptr<const TextList> addresses,
                                std::shared_ptr<const TextList> bound, SpriteStyle style,
                                std::shared_ptr<SpriteList> into);

// The picture of the UI image on `object` (the first "CPButton", an entry),
// drawn as it is: the image's placeholder colour no longer tints it.
void showSprite(engine::GameObject* object, std::shared_ptr<const engine::Sprite> sprite);

}  // namespace promo
