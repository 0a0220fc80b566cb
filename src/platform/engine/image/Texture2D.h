#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// How a Texture2D keeps its pixels.
enum class TextureFormat {
    Rgba8,    // 4 bytes a pixel, rows top first
    Rgb8,     // 3 bytes a pixel, rows top first
    Etc1Rgb,  // ETC1 blocks of 4x4 pixels, 8 bytes each, block rows top first; no alpha
};

// Bytes that `format` needs for a picture of `size` pixels.
std::size_t textureDataSize(TextureFormat format, glm::ivec2 size);

// A picture made at run time (a download, say), held by the engine in main
// memory. The renderer uploads it when it is first drawn and again after its
// pixels change: ETC1 goes to GL as compressed data where the GL decodes it,
// and is decoded to RGB elsewhere. Shared by the sprites cut from it.
class Texture2D {
public:
    // A black picture of `size` (at least 1x1) in `format`.
    Texture2D(glm::ivec2 size, TextureFormat format, bool mipmaps = false);
    // Takes RGBA pixels, rows top first (size.x * size.y * 4 bytes).
    static std::shared_ptr<Texture2D> fromRgba(glm::ivec2 size, std::vector<std::uint8_t> rgba);

    // The engine's small "missing image" picture (a magenta and grey checker
    // of 8x8 pixels), given for any image that failed to load or decode.
    static const Texture2D& missingImage();

    glm::ivec2 size() const { return size_; }
    int width() const { return size_.x; }
    int height() const { return size_.y; }
    TextureFormat format() const { return format_; }
    bool mipmaps() const { return mipmaps_; }
    std::span<const std::uint8_t> data() const { return data_; }
    // Grows with every change of the pixels; the renderer re-uploads on change.
    std::uint64_t revision() const { return revision_; }

    // Decodes PNG or JPEG bytes into this texture: it takes the image's size
    // and keeps its own format (ETC1 textures encode the pixels). Bytes that
    // do not decode leave the missing image in it; false, and `error` says why.
    bool loadImage(std::span<const std::uint8_t> encoded, std::string* error = nullptr);
    // Takes the size and pixels of `source`, converted to this format.
    void copyFrom(const Texture2D& source);
    // Replaces size and pixels with RGBA ones (rows top first).
    void setPixels(glm::ivec2 size, std::span<const std::uint8_t> rgba);
    // The pixels as RGBA, rows top first (ETC1 decoded).
    std::vector<std::uint8_t> toRgba() const;

private:
    void replace(glm::ivec2 size, std::vector<std::uint8_t> data);

    glm::ivec2 size_;
    TextureFormat format_;
    bool mipmaps_;
    std::vector<std::uint8_t> data_;
    std::uint64_t revision_ = 1;
};

}  // namespace engine
