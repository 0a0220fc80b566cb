#include "engine/render/Texture.h"

namespace engine {

Texture Texture::make(const gl::ContextLife& life, bool smooth) {
    Texture t;
    t.name_ = gl::makeTexture(life);
    glBindTexture(GL_TEXTURE_2D, t.name_.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

Texture Texture::fromPixels(const std::uint8_t* rgba, glm::ivec2 size, const gl::ContextLife& life, bool smooth) {
    Texture t = make(life, smooth);
    t.update(rgba, size);
    return t;
}

Texture Texture::fromRgb(const std::uint8_t* rgb, glm::ivec2 size, const gl::ContextLife& life) {
    Texture t = make(life, true);
    t.size_ = size;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, size.x, size.y, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    const std::size_t row = static_cast<std::size_t>(size.x) * 3;
    for (int y = 0; y < size.y; ++y)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, size.y - 1 - y, size.x, 1, GL_RGB, GL_UNSIGNED_BYTE,
                        rgb + static_cast<std::size_t>(y) * row);
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}

Texture Texture::fromEtc1(std::span<const std::uint8_t> blocks, glm::ivec2 size, GLenum compressedFormat,
                          const gl::ContextLife& life) {
    while (glGetError() != GL_NO_ERROR) {}
    Texture t = make(life, true);
    t.size_ = size;
    t.topRowAtZero_ = true;
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, compressedFormat, size.x, size.y, 0,
                           static_cast<GLsizei>(blocks.size()), blocks.data());
    const bool refused = glGetError() != GL_NO_ERROR;
    glBindTexture(GL_TEXTURE_2D, 0);
    if (refused) return Texture();
    return t;
}

void Texture::update(const std::uint8_t* rgba, glm::ivec2 size) {
    size_ = size;
    topRowAtZero_ = false;
    glBindTexture(GL_TEXTURE_2D, name_.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go in top first, so v = 1 is the top of the picture once the
    // rows are read bottom-up: flip by uploading row by row.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, size.y - 1 - y, size.x, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        rgba + static_cast<std::size_t>(y) * row);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace engine
