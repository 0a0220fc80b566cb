#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/render/GraphicsContext.h"

struct SDL_Window;

namespace engine {

class Log;

struct WindowOptions {
    std::string title;
    glm::ivec2 size{1280, 720};
    bool fullscreen = true;
    bool vsync = true;
    bool gles = false;  // OpenGL ES 3.0 instead of GL 3.3 core
};

// An SDL2 window with a GL 3.3 core or GL ES 3.0 context. It owns the SDL event loop:
// pollEvents() takes every pending event, handles F11 (fullscreen) itself
// and hands every event to the listeners.
class SdlWindowContext final : public GraphicsContext {
public:
    // nullptr, and one line in the log, when no window can be made.
    static std::unique_ptr<SdlWindowContext> create(const WindowOptions& options, Log& log);
    ~SdlWindowContext() override;

    glm::ivec2 drawableSize() const override;
    void present(GLuint framebuffer, glm::ivec2 size) override;
    void pollEvents() override;
    ListenerId addEventListener(EventListener listener) override { return listeners_.add(std::move(listener)); }
    void removeEventListener(ListenerId id) override { listeners_.remove(id); }
    bool gles() const override { return gles_; }
    std::string describe() const override { return description_; }

    void toggleFullscreen();
    bool fullscreen() const;

    struct Handles;
    SdlWindowContext(std::unique_ptr<Handles> handles, bool gles, std::string description);

private:
    std::unique_ptr<Handles> handles_;
    bool gles_;
    std::string description_;
    Event<const SDL_Event&> listeners_;
};

}  // namespace engine
