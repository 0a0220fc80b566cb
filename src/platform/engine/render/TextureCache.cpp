/*
 * Hands out GL textures by sprite name or by run-time texture, uploading on first request and
 * keeping the result. Named sprites come from generated images, files or pictures given by code,
 * and all end in one map, where an entry with no GL id marks a known failure. Run-time textures
 * sit in a second map keyed by address, with a weak reference and a revision number to tell when
 * an upload is stale. Whatever cannot be shown is answered with the magenta texture, so callers
 * get a valid reference either way.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "engine/image/Texture2D.h"
#include "engine/render/ProceduralTexture.h"
#include "engine/render/StbImage.h"

namespace engine {

namespace {
Texture solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, const gl::ContextLife& life) {
    const std::array<std::uint8_t, 4> pixel{r, g, b, 255};
    return Texture::fromPixels(pixel.data(), {1, 1}, life, false);
}
}  // namespace

// Asks the current GL context, so one must be current. ETC1 blocks are valid ETC2 RGB8 data, which
// is why the ETC2 format serves for them.
Etc1Support detectEtc1Support() {
#ifdef __EMSCRIPTEN__
    // WebGL 2 reads ETC2 only through its extension, which few desktop browsers offer.
    if (epoxy_has_gl_extension("GL_WEBGL_compressed_texture_etc")) return {true, GL_COMPRESSED_RGB8_ETC2};
    return {};
#endif
    if (epoxy_is_desktop_gl()) {
        // epoxy reports a version as 10 x major + minor: 43 is GL 4.3, and 30 below is ES 3.0.
        if (epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_ES3_compatibility"))
            return {true, GL_COMPRESSED_RGB8_ETC2};
        return {};
    }
    if (epoxy_gl_version() >= 30) return {true, GL_COMPRESSED_RGB8_ETC2};
    if (epoxy_has_gl_extension("GL_OES_compressed_ETC1_RGB8_texture")) return {true, GL_ETC1_RGB8_OES};
    return {};
}

// The one-pixel textures take the member `life_`, since the parameter has been moved from by then.
// This relies on `life_` being declared before them in the class.
TextureCache::TextureCache(std::filesystem::path textureDir, gl::ContextLife life, Log& log, Etc1Support etc1)
    : dir_(std::move(textureDir)),
      life_(std::move(life)),
      log_(log),
      white_(solid(255, 255, 255, life_)),
      black_(solid(0, 0, 0, life_)),
      missing_(solid(255, 0, 255, life_)),
      etc1_(etc1) {}

const Texture& TextureCache::sprite(std::string_view name) {
    // A name that failed before has an entry without an id: it goes straight to magenta, with no
    // second load or log line.
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second.id() ? it->second : missing_;
    if (isProceduralName(name)) {
        // The entry is made before the image, so a failure leaves it empty and is remembered.
        auto& slot = sprites_[std::string(name)];
        if (const auto image = makeProceduralTexture(name)) {
            slot = Texture::tiling(image->rgba.data(), image->size, life_);
            return slot;
        }
        log_.error("Render: [sprite " + std::string(name) + "] no such generated texture; drawn magenta");
        return missing_;
    }
    std::filesystem::path file = dir_ / name;
    if (!file.has_extension()) {
        // The first match wins: "hero" finds hero.png before hero.jpg. With no match the bare path
        // goes to the loader, whose error is logged below.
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
    // Negative sides count as zero and are refused with empty pictures. A 2x3 picture needs 2 x 3
    // x 4 = 24 bytes; extra bytes are ignored.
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

const Texture& TextureCache::runtime(const std::shared_ptr<const Texture2D>& texture) {
    if (!texture) return missing_;
    // A new slot has an empty source, which differs in ownership from any live texture, so first
    // use uploads too.
    Upload& slot = runtime_[texture.get()];
    // A new texture at the address of a dead one, or new pixels: upload.
    if (slot.source.owner_before(texture) || texture.owner_before(slot.source) || slot.source.expired() ||
        slot.revision != texture->revision()) {
        // Recorded before the upload: if that fails, magenta is returned without another try until
        // the pixels change.
        slot.source = texture;
        slot.revision = texture->revision();
        slot.texture = upload(*texture);
    }
    return slot.texture ? slot.texture : missing_;
}

Texture TextureCache::upload(const Texture2D& texture) {
    switch (texture.format()) {
        case TextureFormat::Rgba8:
            return Texture::fromPixels(texture.data().data(), texture.size(), life_);
        case TextureFormat::Rgb8:
            return Texture::fromRgb(texture.data().data(), texture.size(), life_);
        case TextureFormat::Etc1Rgb:
            break;
    }
    if (etc1_.compressed) {
        Texture t = Texture::fromEtc1(texture.data(), texture.size(), etc1_.format, life_);
        if (t) {
            if (!etc1Reported_) log_.info("Render: ETC1 textures go to GL compressed");
            etc1Reported_ = true;
            return t;
        }
        log_.warning("Render: the GL refused ETC1 data; ETC1 textures are decoded to RGB from now on");
        // Holds for the rest of this cache's life, so later textures skip the refused path and the
        // warning is not repeated.
        etc1_.compressed = false;
    }
    if (!etc1Reported_) log_.info("Render: ETC1 textures are decoded to RGB (no ETC support in this GL)");
    etc1Reported_ = true;
    const std::vector<std::uint8_t> rgba = texture.toRgba();
    std::vector<std::uint8_t> rgb(rgba.size() / 4 * 3);
    // Drops every fourth byte, the alpha: two pixels, 8 bytes in, become 6 bytes out, read from 0
    // and 4 and written to 0 and 3.
    for (std::size_t i = 0, j = 0; i + 3 < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    return Texture::fromRgb(rgb.data(), texture.size(), life_);
}

void TextureCache::collectRuntime() {
    // Erasing an entry also destroys its GL texture, so references from `runtime` must not be kept
    // past the source's life.
    std::erase_if(runtime_, [](const auto& entry) { return entry.second.source.expired(); });
}

}  // namespace engine
