#include "engine/render/TextureCache.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/render/StbImage.h"

namespace engine {

namespace {
Texture solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, const gl::ContextLife& life) {
    const std::array<std::uint8_t, 4> pixel{r, g, b, 255};
    return Texture::fromPixels(pixel.data(), {1, 1}, life, false);
}
}  // namespace

TextureCache::TextureCache(std::filesystem::path textureDir, gl::ContextLife life, Log& log)
    : dir_(std::move(textureDir)),
      life_(std::move(life)),
      log_(log),
      white_(solid(255, 255, 255, life_)),
      black_(solid(0, 0, 0, life_)),
      missing_(solid(255, 0, 255, life_)) {}

const Texture& TextureCache::sprite(std::string_view name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second.id() ? it->second : missing_;
    std::filesystem::path file = dir_ / name;
    if (!file.has_extension()) {
        for (const char* ext : {".png", ".jpg", ".jpeg"}) {
            std::filesystem::path candidate = file;
            candidate += ext;
            if (std::filesystem::exists(candidate)) {
                file = candidate;
                break;
            }
        }
    }
    const DecodedImage image = loadImageFile(file);
    auto& slot = sprites_[std::string(name)];
    if (!image.error.empty()) {
        log_.error("Render: [sprite " + file.string() + "] " + image.error + "; drawn magenta");
        return missing_;
    }
    slot = Texture::fromPixels(image.rgba.data(), image.size, life_);
    return slot;
}

bool TextureCache::addSprite(const std::string& name, std::span<const std::uint8_t> encoded) {
    const DecodedImage image = decodeImage(encoded);
    if (!image.error.empty()) {
        log_.error("Render: [sprite " + name + "] " + image.error + "; drawn magenta");
        sprites_[name] = Texture();
        return false;
    }
    return addSprite(name, image.size, image.rgba);
}

bool TextureCache::addSprite(const std::string& name, glm::ivec2 size, std::span<const std::uint8_t> rgba) {
    const auto needed = static_cast<std::size_t>(std::max(size.x, 0)) * static_cast<std::size_t>(std::max(size.y, 0)) * 4;
    if (needed == 0 || rgba.size() < needed) {
        log_.error("Render: [sprite " + name + "] " + std::to_string(rgba.size()) + " bytes for " +
                   std::to_string(size.x) + "x" + std::to_string(size.y) + " pixels; drawn magenta");
        sprites_[name] = Texture();
        return false;
    }
    sprites_[name] = Texture::fromPixels(rgba.data(), size, life_);
    return true;
}

}  // namespace engine
