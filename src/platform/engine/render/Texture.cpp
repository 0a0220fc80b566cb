#include "engine/render/Texture.h"

namespace engine {

Texture Texture::fromPixels(const std::uint8_t* rgba, glm::ivec2 size, const gl::ContextLife& life, bool smooth) {
    Texture t;
    t.name_ = gl::makeTexture(life);
    glBindTexture(GL_TEXTURE_2D, t.name_.get());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.update(rgba, size);
    return t;
}

void Texture::update(const std::uint8_t* rgba, glm::ivec2 size) {
    size_ = size;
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
