/*
 * Opens an SDL window with a GL context, shows finished pictures in it and passes SDL's events on.
 * create() builds the handles in the order they depend on each other (video subsystem, window,
 * context) and makes the object only once the context is current and its GL version has been
 * checked. After that present() copies a framebuffer to the window and swaps, while pollEvents()
 * drains the queue, switching fullscreen on F11 before the listeners hear of the key. The handles
 * are released last-made first, both on a failed start and at the end of life.
 */
#include "engine/render/SdlWindowContext.h"

#include <SDL.h>

#include <cstring>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Gives back one start of SDL's video subsystem. SDL counts the starts, so an instance may exist
// only after SDL_InitSubSystem has succeeded, and a copy would give back one too many.
struct VideoSubsystem {
    VideoSubsystem() = default;
    VideoSubsystem(const VideoSubsystem&) = delete;
    VideoSubsystem& operator=(const VideoSubsystem&) = delete;
    // The last SDL user (audio and input may hold others) also ends SDL's
    // own state, such as its D-Bus connection.
    ~VideoSubsystem() {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
};
struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct GlContextDeleter {
    void operator()(void* c) const { SDL_GL_DeleteContext(c); }
};

// SDL falls back to these when no display server answers; a window there is
// never seen, so it only counts when asked for by name.
bool invisibleDriverNotAskedFor() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string_view name(driver);
    if (name != "offscreen" && name != "dummy") return false;
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A substring test, because the variable may hold a comma-separated list: "wayland,offscreen"
    // still counts as asking for "offscreen".
    return !asked || std::strstr(asked, driver) == nullptr;
}
}  // namespace

// Declared in destruction order: context, window, then the video subsystem.
struct SdlWindowContext::Handles {
    std::unique_ptr<VideoSubsystem> video;
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    std::unique_ptr<void, GlContextDeleter> context;
};

std::unique_ptr<SdlWindowContext> SdlWindowContext::create(const WindowOptions& options, Log& log) {
    // SDL_GetError() is read here, before the return destroys the handles, since SDL calls made
    // during that clean-up could replace the message.
    auto fail = [&](const std::string& what) {
        log.error("Render: [window] " + what + ": " + SDL_GetError());
        return nullptr;
    };
    auto handles = std::make_unique<Handles>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");
    handles->video = std::make_unique<VideoSubsystem>();
    if (invisibleDriverNotAskedFor()) {
        const char* display = SDL_getenv("DISPLAY");
        log.error(std::string("Render: [window] no display server answers (DISPLAY='") + (display ? display : "") +
                  "'); SDL could only offer its '" + SDL_GetCurrentVideoDriver() + "' driver, which shows nothing");
        return nullptr;
    }

    // SDL_CreateWindow and SDL_GL_CreateContext read these attributes, so they must be set first.
    // They are only requests; the version test below looks at what the driver really gave.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, options.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        options.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The renderer draws into its own framebuffer; the window's needs no depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    handles->window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           options.size.x, options.size.y, flags));
    if (!handles->window) return fail("cannot open a window");
    handles->context.reset(SDL_GL_CreateContext(handles->window.get()));
    const char* apiName = options.gles ? "GL ES 3.0" : "GL 3.3 core";
    if (!handles->context) return fail(std::string("cannot make a ") + apiName + " context");
    if (SDL_GL_MakeCurrent(handles->window.get(), handles->context.get()) != 0) return fail("cannot use the context");
    // epoxy reports ten times the major version plus the minor, so GL 4.6 reads 46 and passes the
    // 33. The second test is true when the API family is the wrong one, such as desktop GL when
    // gles was asked for.
    if (epoxy_gl_version() < (options.gles ? 30 : 33) || epoxy_is_desktop_gl() == options.gles) {
        log.error("Render: [window] the driver gives " + std::string(epoxy_is_desktop_gl() ? "GL " : "GL ES ") +
                  std::to_string(epoxy_gl_version()) + ", " + apiName + " is needed");
        return nullptr;
    }
    // Adaptive vsync where the driver has it, plain vsync otherwise.
    if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!options.vsync) SDL_GL_SetSwapInterval(0);

    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    std::string description = std::string("window (") + SDL_GetCurrentVideoDriver() + "): " +
                              (version ? version : "?") + ", " + (renderer ? renderer : "?");
    return std::make_unique<SdlWindowContext>(std::move(handles), options.gles, std::move(description));
}

SdlWindowContext::SdlWindowContext(std::unique_ptr<Handles> handles, bool gles, std::string description)
    : handles_(std::move(handles)), gles_(gles), description_(std::move(description)) {}

// The body runs before the members are destroyed, so endLife() is called while handles_ still
// holds the GL context.
SdlWindowContext::~SdlWindowContext() { endLife(); }

// Measured in pixels, which on a high-DPI display can exceed the size asked for in WindowOptions.
glm::ivec2 SdlWindowContext::drawableSize() const {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(handles_->window.get(), &w, &h);
    return {w, h};
}

void SdlWindowContext::present(GLuint framebuffer, glm::ivec2 size) {
    const glm::ivec2 window = drawableSize();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes copy pixel for pixel. Otherwise the picture is stretched to fill the window
    // whatever its proportions: 1280x720 shown at 1920x1200 grows 1.5 times across and 1.67 times
    // up.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, window.x, window.y, GL_COLOR_BUFFER_BIT,
                      size == window ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    SDL_GL_SwapWindow(handles_->window.get());
}

void SdlWindowContext::pollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // repeat is 0 only for the first press, so holding F11 down switches once.
        if (event.type == SDL_KEYDOWN && event.key.repeat == 0 && event.key.keysym.sym == SDLK_F11) toggleFullscreen();
        listeners_.invoke(event);
    }
}

bool SdlWindowContext::fullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes the bit of SDL_WINDOW_FULLSCREEN, so the non-zero
    // test covers both kinds of fullscreen.
    return (SDL_GetWindowFlags(handles_->window.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindowContext::toggleFullscreen() {
    SDL_SetWindowFullscreen(handles_->window.get(), fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace engine
