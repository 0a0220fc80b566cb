/*
 * Keeps a colour texture, a depth buffer and a framebuffer together as one drawing target. The
 * constructor only fixes the size, and the GL objects appear when create or createSharingDepth is
 * called, both ending in attach. The framebuffer is what marks the target as created, so release
 * drops it with the rest, and a later create starts afresh at the current size.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace engine {

namespace {
// At least 1, as GL accepts no framebuffer without area and callers divide by the height. With
// powerOfTwo, 300 becomes 512 and 512 stays; 0 becomes 1.
int side(int n, bool powerOfTwo) {
    const int positive = std::max(n, 1);
    return powerOfTwo ? static_cast<int>(std::bit_ceil(static_cast<unsigned>(positive))) : positive;
}
}  // namespace

RenderTexture::RenderTexture(int width, int height, bool powerOfTwo)
    : size_(side(width, powerOfTwo), side(height, powerOfTwo)), powerOfTwo_(powerOfTwo) {}

void RenderTexture::setSize(glm::ivec2 size) {
    // Compares after rounding: with powerOfTwo, going from 300 to 500 gives 512 both times and
    // keeps the GL objects.
    const glm::ivec2 wanted{side(size.x, powerOfTwo_), side(size.y, powerOfTwo_)};
    if (wanted == size_) return;
    size_ = wanted;
    release();
}

void RenderTexture::release() {
    framebuffer_.reset();
    color_.reset();
    depth_.reset();
}

bool RenderTexture::create(const gl::ContextLife& life) {
    if (created()) return true;
    auto depth = std::make_shared<gl::Renderbuffer>(gl::makeRenderbuffer(life));
    glBindRenderbuffer(GL_RENDERBUFFER, depth->get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size_.x, size_.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    depth_ = std::move(depth);
    return attach(life);
}

bool RenderTexture::createSharingDepth(const gl::ContextLife& life, RenderTexture& other) {
    // Falls back to a depth buffer of its own when `other` cannot be made or differs in size.
    if (!other.create(life) || other.size() != size_) return create(life);
    // If `other` has since been remade, its depth buffer is a new one and this target must be
    // attached again.
    if (created() && depth_ == other.depth_) return true;
    release();
    depth_ = other.depth_;
    return attach(life);
}

// Needs depth_ set beforehand. On failure everything is released, so created() stays false.
bool RenderTexture::attach(const gl::ContextLife& life) {
    color_ = gl::makeTexture(life);
    glBindTexture(GL_TEXTURE_2D, color_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size_.x, size_.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    framebuffer_ = gl::makeFramebuffer(life);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.get(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_->get());
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) release();
    return complete;
}

std::vector<std::uint8_t> RenderTexture::readPixels() const {
    if (!created()) return {};
    // Four bytes a pixel. In the flip below, five rows swap 0 with 4 and 1 with 3, and row 2
    // stays.
    const std::size_t row = static_cast<std::size_t>(size_.x) * 4;
    std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(size_.y));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.get());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size_.x, size_.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL gives the bottom row first: flipped in place, as a second
    // screen-sized copy would be the largest thing a screenshot holds.
    for (std::size_t top = 0, bottom = static_cast<std::size_t>(size_.y) - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    return pixels;
}

}  // namespace engine
