/*
 * Swaps a texture's pixels while keeping its size, bytes and revision in step. RGBA input goes
 * through convert into the texture's own format, which no method here changes, and replace then
 * installs the result. Input that cannot be used ends as the missing image, so callers still hold
 * a drawable picture.
 */
#include "engine/image/Texture2D.h"

#include <algorithm>
#include <array>

#include "engine/image/Etc1.h"
#include "engine/image/ImageDecoder.h"

namespace engine {

namespace {
glm::ivec2 atLeastOnePixel(glm::ivec2 size) { return glm::max(size, glm::ivec2(1)); }

// Expects whole RGBA pixels, size.x * size.y of them; only the ETC1 case needs the size, to find
// the blocks.
std::vector<std::uint8_t> convert(TextureFormat format, glm::ivec2 size, std::span<const std::uint8_t> rgba) {
    switch (format) {
        case TextureFormat::Rgba8:
            return {rgba.begin(), rgba.end()};
        case TextureFormat::Rgb8: {
            std::vector<std::uint8_t> rgb(rgba.size() / 4 * 3);
            for (std::size_t i = 0, j = 0; i + 3 < rgba.size(); i += 4, j += 3)
                std::copy(rgba.begin() + static_cast<std::ptrdiff_t>(i),
                          rgba.begin() + static_cast<std::ptrdiff_t>(i + 3), rgb.begin() + static_cast<std::ptrdiff_t>(j));
            return rgb;
        }
        case TextureFormat::Etc1Rgb:
            return etc1::encode(rgba, size);
    }
    return {};
}

// Squares of 4x4 pixels alternate: pixel (5, 1) gives 1 + 0, odd, so grey; (5, 6) gives 1 + 1,
// even, so magenta. Each square fills one ETC1 block, which therefore holds a single colour.
std::vector<std::uint8_t> missingPixels(glm::ivec2 size) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
            std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * size.x + x) * 4;
            p[0] = magenta ? 255 : 96;
            p[1] = magenta ? 0 : 96;
            p[2] = magenta ? 255 : 96;
            p[3] = 255;
        }
    return rgba;
}
}  // namespace

std::size_t textureDataSize(TextureFormat format, glm::ivec2 size) {
    // Negative sides count as 0, so they cannot wrap into a huge unsigned size.
    const auto pixels = static_cast<std::size_t>(std::max(size.x, 0)) * static_cast<std::size_t>(std::max(size.y, 0));
    switch (format) {
        case TextureFormat::Rgba8: return pixels * 4;
        case TextureFormat::Rgb8: return pixels * 3;
        case TextureFormat::Etc1Rgb: return etc1::blockCount(size) * etc1::kBlockBytes;
    }
    return 0;
}

Texture2D::Texture2D(glm::ivec2 size, TextureFormat format, bool mipmaps)
    : size_(atLeastOnePixel(size)), format_(format), mipmaps_(mipmaps) {
    // Black: one 4x4 (or one pixel) of it, repeated.
    std::array<std::uint8_t, 64> black{};
    for (std::size_t i = 3; i < black.size(); i += 4) black[i] = 255;
    const std::vector<std::uint8_t> unit =
        format_ == TextureFormat::Etc1Rgb ? convert(format_, {4, 4}, black) : convert(format_, {1, 1}, std::span(black).first(4));
    // The total is a whole number of units, so the loop ends exactly on it: a 5x5 ETC1 picture
    // needs 2 * 2 blocks, 32 bytes, or four copies of the 8 byte unit.
    const std::size_t total = textureDataSize(format_, size_);
    data_.reserve(total);
    while (data_.size() < total) data_.insert(data_.end(), unit.begin(), unit.end());
}

std::shared_ptr<Texture2D> Texture2D::fromRgba(glm::ivec2 size, std::vector<std::uint8_t> rgba) {
    // The 1x1 texture is only a start; setPixels gives it the real size, or the missing image when
    // rgba is too short.
    auto texture = std::make_shared<Texture2D>(glm::ivec2(1), TextureFormat::Rgba8);
    texture->setPixels(size, rgba);
    return texture;
}

const Texture2D& Texture2D::missingImage() {
    static const Texture2D missing = [] {
        Texture2D t({1, 1}, TextureFormat::Rgba8);
        const glm::ivec2 size{8, 8};
        // Calls replace directly because setPixels falls back on missingImage, which is still
        // being initialised here.
        t.replace(size, missingPixels(size));
        return t;
    }();
    return missing;
}

// Size and data must change together, and the raised revision is what tells the renderer to upload
// again. The data must already be in format_.
void Texture2D::replace(glm::ivec2 size, std::vector<std::uint8_t> data) {
    size_ = size;
    data_ = std::move(data);
    ++revision_;
}

void Texture2D::setPixels(glm::ivec2 size, std::span<const std::uint8_t> rgba) {
    const std::size_t needed = textureDataSize(TextureFormat::Rgba8, size);
    if (size.x <= 0 || size.y <= 0 || rgba.size() < needed) {
        copyFrom(missingImage());
        return;
    }
    // Bytes beyond the needed ones are ignored. convert fills a new buffer before the old one
    // goes, so rgba may point into this texture's own data.
    replace(size, convert(format_, size, rgba.first(needed)));
}

void Texture2D::copyFrom(const Texture2D& source) {
    if (&source == this) return;
    // Equal formats copy the stored bytes as they are, which spares ETC1 a second lossy encoding.
    if (source.format_ == format_) {
        replace(source.size_, source.data_);
        return;
    }
    const std::vector<std::uint8_t> rgba = source.toRgba();
    replace(source.size_, convert(format_, source.size_, rgba));
}

bool Texture2D::loadImage(std::span<const std::uint8_t> encoded, std::string* error) {
    DecodedPixels pixels = decodePicture(encoded);
    if (!pixels.ok()) {
        if (error) *error = pixels.error;
        // The old picture is not kept: size and revision change on failure too.
        copyFrom(missingImage());
        return false;
    }
    setPixels(pixels.size, pixels.rgba);
    return true;
}

std::vector<std::uint8_t> Texture2D::toRgba() const {
    switch (format_) {
        case TextureFormat::Rgba8:
            return data_;
        case TextureFormat::Rgb8: {
            std::vector<std::uint8_t> rgba(data_.size() / 3 * 4);
            for (std::size_t i = 0, j = 0; j + 2 < data_.size(); i += 4, j += 3) {
                rgba[i] = data_[j];
                rgba[i + 1] = data_[j + 1];
                rgba[i + 2] = data_[j + 2];
                rgba[i + 3] = 255;
            }
            return rgba;
        }
        case TextureFormat::Etc1Rgb:
            return etc1::decode(data_, size_);
    }
    return {};
}

}  // namespace engine
