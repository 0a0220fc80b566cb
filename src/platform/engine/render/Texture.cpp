#include "engine/render/Texture.h"

#include <algorithm>
#include <vector>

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

namespace {
// The next level down: each pixel the mean of the (up to) 2x2 above it.
std::vector<std::uint8_t> halve(const std::uint8_t* rgba, glm::ivec2 size, glm::ivec2 half) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(half.x) * static_cast<std::size_t>(half.y) * 4);
    auto at = [&](int x, int y, int c) {
        return rgba[(static_cast<std::size_t>(std::min(y, size.y - 1)) * static_cast<std::size_t>(size.x) +
                     static_cast<std::size_t>(std::min(x, size.x - 1))) * 4 + static_cast<std::size_t>(c)];
    };
    for (int y = 0; y < half.y; ++y)
        for (int x = 0; x < half.x; ++x)
            for (int c = 0; c < 4; ++c) {
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                at(2 * x + 1, 2 * y + 1, c);
                out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(half.x) + static_cast<std::size_t>(x)) * 4 +
                    static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return out;
}

// Rows go in top first, so v = 1 is the top of the picture once the rows
// are read bottom-up: flip by uploading row by row.
void uploadLevel(int level, const std::uint8_t* rgba, glm::ivec2 size) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const std::size_t row = static_cast<std::size_t>(size.x) * 4;
    for (int y = 0; y < size.y; ++y)
        glTexSubImage2D(GL_TEXTURE_2D, level, 0, size.y - 1 - y, size.x, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                        rgba + static_cast<std::size_t>(y) * row);
}
}  // namespace

Texture Texture::tiling(const std::uint8_t* rgba, glm::ivec2 size, const gl::ContextLife& life) {
    Texture t = make(life, true);
    t.size_ = size;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    uploadLevel(0, rgba, size);
    // The levels are made here rather than by glGenerateMipmap: a software
    // GL draws them with shaders it compiles for that alone and then keeps.
    std::vector<std::uint8_t> level;
    const std::uint8_t* above = rgba;
    for (int n = 1; size.x > 1 || size.y > 1; ++n) {
        const glm::ivec2 half = glm::max(size / 2, glm::ivec2(1));
        level = halve(above, size, half);
        uploadLevel(n, level.data(), half);
        above = level.data();
        size = half;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Nearest level, not a blend of two: distant walls stay calm at the
    // price of one lookup, which the software renderer feels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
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
