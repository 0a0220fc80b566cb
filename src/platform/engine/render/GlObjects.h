#pragma once

#include <memory>
#include <utility>

#include <epoxy/gl.h>

namespace engine::gl {

// Shared by a context and every name made in it. Once the context is gone so
// are its names, and deleting them again would call into no context.
using ContextLife = std::weak_ptr<const void>;

// An owned GL name, deleted with the context it was made in.
template <void (*Delete)(GLuint)>
class Name {
public:
    Name() = default;
    Name(GLuint name, ContextLife life) : name_(name), life_(std::move(life)) {}
    ~Name() { reset(); }
    Name(Name&& other) noexcept : name_(std::exchange(other.name_, 0)), life_(std::move(other.life_)) {}
    Name& operator=(Name&& other) noexcept {
        if (this != &other) {
            reset();
            name_ = std::exchange(other.name_, 0);
            life_ = std::move(other.life_);
        }
        return *this;
    }
    Name(const Name&) = delete;
    Name& operator=(const Name&) = delete;

    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }
    void reset() {
        if (name_ != 0 && !life_.expired()) Delete(name_);
        name_ = 0;
    }

private:
    GLuint name_ = 0;
    ContextLife life_;
};

inline void deleteBuffer(GLuint n) { glDeleteBuffers(1, &n); }
inline void deleteVertexArray(GLuint n) { glDeleteVertexArrays(1, &n); }
inline void deleteTexture(GLuint n) { glDeleteTextures(1, &n); }
inline void deleteFramebuffer(GLuint n) { glDeleteFramebuffers(1, &n); }
inline void deleteRenderbuffer(GLuint n) { glDeleteRenderbuffers(1, &n); }
inline void deleteProgram(GLuint n) { glDeleteProgram(n); }
inline void deleteShader(GLuint n) { glDeleteShader(n); }

using Buffer = Name<&deleteBuffer>;
using VertexArray = Name<&deleteVertexArray>;
using Texture = Name<&deleteTexture>;
using Framebuffer = Name<&deleteFramebuffer>;
using Renderbuffer = Name<&deleteRenderbuffer>;
using Program = Name<&deleteProgram>;
using Shader = Name<&deleteShader>;

// A fence after the commands queued so far, deleted with its context.
class Fence {
public:
    Fence() = default;
    Fence(GLsync sync, ContextLife life) : sync_(sync), life_(std::move(life)) {}
    ~Fence() { reset(); }
    Fence(Fence&& other) noexcept : sync_(std::exchange(other.sync_, nullptr)), life_(std::move(other.life_)) {}
    Fence& operator=(Fence&& other) noexcept {
        if (this != &other) {
            reset();
            sync_ = std::exchange(other.sync_, nullptr);
            life_ = std::move(other.life_);
        }
        return *this;
    }
    Fence(const Fence&) = delete;
    Fence& operator=(const Fence&) = delete;

    explicit operator bool() const { return sync_ != nullptr; }
    // Until the GL has done everything queued before the fence, or for at
    // most `timeoutNs`. WebGL allows no wait at all (its longest is 0 ns):
    // there the browser's animation frames keep the GPU's queue short.
    void wait([[maybe_unused]] GLuint64 timeoutNs) const {
#ifndef __EMSCRIPTEN__
        if (sync_ && !life_.expired()) glClientWaitSync(sync_, GL_SYNC_FLUSH_COMMANDS_BIT, timeoutNs);
#endif
    }
    void reset() {
        if (sync_ && !life_.expired()) glDeleteSync(sync_);
        sync_ = nullptr;
    }

private:
    GLsync sync_ = nullptr;
    ContextLife life_;
};

inline Fence makeFence(const ContextLife& life) { return {glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0), life}; }

inline Buffer makeBuffer(const ContextLife& life) {
    GLuint n = 0;
    glGenBuffers(1, &n);
    return {n, life};
}
inline VertexArray makeVertexArray(const ContextLife& life) {
    GLuint n = 0;
    glGenVertexArrays(1, &n);
    return {n, life};
}
inline Texture makeTexture(const ContextLife& life) {
    GLuint n = 0;
    glGenTextures(1, &n);
    return {n, life};
}
inline Framebuffer makeFramebuffer(const ContextLife& life) {
    GLuint n = 0;
    glGenFramebuffers(1, &n);
    return {n, life};
}
inline Renderbuffer makeRenderbuffer(const ContextLife& life) {
    GLuint n = 0;
    glGenRenderbuffers(1, &n);
    return {n, life};
}

}  // namespace engine::gl
