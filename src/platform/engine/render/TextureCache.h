#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <unordered_map>
#include <span>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

class Log;
class Texture2D;

// How ETC1 data reaches GL: as compressed blocks where the GL reads them
// (GL 4.3 or ES 3.0 through ETC2's RGB format, or the ETC1 extension), and
// decoded to RGB elsewhere.
struct Etc1Support {
    bool compressed = false;
    GLenum format = 0;
};
// What the current context offers.
Etc1Support detectEtc1Support();

// Sprites by name: files of content/textures/ (the name with or without its
// extension) and pictures given by code. A sprite that cannot be loaded is
// reported once and drawn magenta.
class TextureCache {
public:
    TextureCache(std::filesystem::path textureDir, gl::ContextLife life, Log& log,
                 Etc1Support etc1 = detectEtc1Support());

    // The GL side of a run-time texture (a downloaded sprite's), uploaded on
    // first use and again after its pixels change; kept while it lives.
    const Texture& runtime(const std::shared_ptr<const Texture2D>& texture);
    // Lets go of the uploads of textures that are gone.
    void collectRuntime();
    std::size_t runtimeCount() const { return runtime_.size(); }
    const Etc1Support& etc1() const { return etc1_; }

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

    struct Upload {
        std::weak_ptr<const Texture2D> source;
        std::uint64_t revision = 0;
        Texture texture;
    };
    Texture upload(const Texture2D& texture);
    Etc1Support etc1_;
    bool etc1Reported_ = false;
    std::unordered_map<const Texture2D*, Upload> runtime_;
};

}  // namespace engine
