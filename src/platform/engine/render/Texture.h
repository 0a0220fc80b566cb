#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/GlObjects.h"

namespace engine {

// An RGBA8 texture in GL.
class Texture {
public:
    Texture() = default;
    // `rgba` holds size.x * size.y pixels, top row first.
    static Texture fromPixels(const std::uint8_t* rgba, glm::ivec2 size, const gl::ContextLife& life,
                              bool smooth = true);
    // Replaces the pixels (and size) of this texture.
    void update(const std::uint8_t* rgba, glm::ivec2 size);

    GLuint id() const { return name_.get(); }
    glm::ivec2 size() const { return size_; }
    explicit operator bool() const { return static_cast<bool>(name_); }

private:
    gl::Texture name_;
    glm::ivec2 size_{0};
};

}  // namespace engine
