#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

class Log;

// Sprites by name: files of content/textures/ (the name with or without its
// extension) and pictures given by code. A sprite that cannot be loaded is
// reported once and drawn magenta.
class TextureCache {
public:
    TextureCache(std::filesystem::path textureDir, gl::ContextLife life, Log& log);

    // Loads on first use.
    const Texture& sprite(std::string_view name);
    // A picture from encoded bytes (PNG, JPEG...) under `name`; false, one
    // line in the log and the magenta stand-in when they do not decode.
    bool addSprite(const std::string& name, std::span<const std::uint8_t> encoded);
    // A picture from RGBA pixels, top row first; false (and a log line) when
    // there are fewer than the size needs.
    bool addSprite(const std::string& name, glm::ivec2 size, std::span<const std::uint8_t> rgba);
    bool contains(std::string_view name) const { return sprites_.find(name) != sprites_.end(); }

    const Texture& white() const { return white_; }
    const Texture& black() const { return black_; }
    const Texture& missing() const { return missing_; }

private:
    std::filesystem::path dir_;
    gl::ContextLife life_;
    Log& log_;
    Texture white_;
    Texture black_;
    Texture missing_;
    std::map<std::string, Texture, std::less<>> sprites_;
};

}  // namespace engine
