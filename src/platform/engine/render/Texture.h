#pragma once

#include <cstdint>
#include <span>

#include <glm/glm.hpp>

#include "engine/render/GlObjects.h"

namespace engine {

// A texture in GL: RGBA8 or RGB8 pixels, or ETC1 blocks.
class Texture {
public:
    Texture() = default;
    // `rgba` holds size.x * size.y pixels, top row first.
    static Texture fromPixels(const std::uint8_t* rgba, glm::ivec2 size, const gl::ContextLife& life,
                              bool smooth = true);
    // `rgb` holds size.x * size.y pixels of 3 bytes, top row first.
    static Texture fromRgb(const std::uint8_t* rgb, glm::ivec2 size, const gl::ContextLife& life);
    // ETC1 blocks, block rows top first, uploaded as they are in
    // `compressedFormat` (GL_ETC1_RGB8_OES, or GL_COMPRESSED_RGB8_ETC2 which
    // reads ETC1 blocks). Compressed rows cannot be flipped on the way in, so
    // such a texture has its top row at v = 0 (see topRowAtZero). Empty (no
    // name) when the GL refuses the data.
    static Texture fromEtc1(std::span<const std::uint8_t> blocks, glm::ivec2 size, GLenum compressedFormat,
                            const gl::ContextLife& life);
    // Replaces the pixels (and size) of this texture.
    void update(const std::uint8_t* rgba, glm::ivec2 size);

    GLuint id() const { return name_.get(); }
    glm::ivec2 size() const { return size_; }
    explicit operator bool() const { return static_cast<bool>(name_); }
    // True for compressed uploads: v = 0 is the picture's top, so whoever
    // draws it flips v.
    bool topRowAtZero() const { return topRowAtZero_; }

private:
    static Texture make(const gl::ContextLife& life, bool smooth);

    gl::Texture name_;
    glm::ivec2 size_{0};
    bool topRowAtZero_ = false;
};

}  // namespace engine
