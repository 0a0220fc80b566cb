#pragma once

#include <functional>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/render/GlObjects.h"

union SDL_Event;

namespace engine {

// A current GL context and the surface it shows on. The renderer draws into
// its own framebuffer and hands it to present(); backends: SdlWindowContext
// (a window) and HeadlessContext (EGL, no display).
class GraphicsContext {
public:
    using EventListener = std::function<void(const SDL_Event&)>;

    GraphicsContext();
    virtual ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    // Size of what present() shows, in pixels.
    virtual glm::ivec2 drawableSize() const = 0;
    // Shows the colour of `framebuffer` (of `size` pixels).
    virtual void present(GLuint /*framebuffer*/, glm::ivec2 /*size*/) {}
    // Pumps the platform's events to the listeners.
    virtual void pollEvents() {}
    // Every window event reaches every listener; headless contexts have none.
    virtual ListenerId addEventListener(EventListener /*listener*/) { return 0; }
    virtual void removeEventListener(ListenerId /*id*/) {}
    // GLSL ES 300 instead of GLSL 330 core.
    virtual bool gles() const { return false; }
    // "backend: GL version, renderer" for the log.
    virtual std::string describe() const = 0;

    gl::ContextLife life() const { return life_; }

protected:
    // Backends call this first in their destructor, before the context goes.
    void endLife() { life_.reset(); }

private:
    std::shared_ptr<const int> life_;
};

}  // namespace engine
