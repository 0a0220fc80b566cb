#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/GlObjects.h"

namespace engine {

// A colour (RGBA8) and depth target that a camera renders into and a
// material can sample. The game makes them from code; the GL objects are made
// on first use and dropped with the context.
class RenderTexture {
public:
    // With `powerOfTwo`, each side is rounded up to a power of two.
    RenderTexture(int width, int height, bool powerOfTwo = false);

    // For logs and debugging only.
    std::string name;

    int width() const { return size_.x; }
    int height() const { return size_.y; }
    glm::ivec2 size() const { return size_; }
    bool isPowerOfTwo() const { return powerOfTwo_; }
    // Drops the GL objects when the size changes.
    void setSize(glm::ivec2 size);

    // Makes the GL objects if there are none; false if the driver refuses.
    bool create(const gl::ContextLife& life);
    // The same, drawing with the depth buffer of `other` (made first, of
    // the same size) instead of a buffer of its own: for a picture drawn in
    // place of `other` and then copied into it.
    bool createSharingDepth(const gl::ContextLife& life, RenderTexture& other);
    bool created() const { return static_cast<bool>(framebuffer_); }
    void release();

    GLuint framebuffer() const { return framebuffer_.get(); }
    GLuint colorTexture() const { return color_.get(); }

    // RGBA, top row first; empty until created. Needs the context current.
    std::vector<std::uint8_t> readPixels() const;

private:
    glm::ivec2 size_;
    bool powerOfTwo_;
    gl::Framebuffer framebuffer_;
    bool attach(const gl::ContextLife& life);

    gl::Texture color_;
    // Shared with the textures that borrow it, which keep it while they do.
    std::shared_ptr<const gl::Renderbuffer> depth_;
};

}  // namespace engine
