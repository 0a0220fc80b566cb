/*
 * Builds a current GL or GL ES context through EGL with no window. Creation runs in a fixed order:
 * display, API, config, context, optional pbuffer, make current, version check. Each EGL handle is
 * stored in one owning struct as soon as it exists, so a failure at any step logs one line,
 * returns null and lets that struct undo the steps already taken. On success the struct moves into
 * the new object and the context stays current on the calling thread.
 */
#include "engine/render/HeadlessContext.h"

#define EGL_NO_X11
#include <epoxy/egl.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

// Owns the EGL handles, any of which may still be unset when creation stops early; the destructor
// skips those. Copying is deleted because two owners would destroy the same handles twice.
struct HeadlessContext::Egl {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLContext context = EGL_NO_CONTEXT;
    EGLSurface surface = EGL_NO_SURFACE;

    Egl() = default;
    Egl(const Egl&) = delete;
    Egl& operator=(const Egl&) = delete;
    ~Egl() {
        if (display == EGL_NO_DISPLAY) return;
        // Released only if it is ours: another context may be current by now.
        if (eglGetCurrentContext() == context) eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
        if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
        // No eglTerminate: the display is one per process and not counted,
        // so terminating it would pull it from under any other context.
    }
};

namespace {

// Finds `name` as a whole word in a space-separated list; a null list has no extensions. A plain
// strstr would accept a longer name that merely contains it: "EGL_KHR_image" must not match inside
// "EGL_KHR_image_base", where the next character is '_'.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const std::size_t length = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool startOk = p == list || p[-1] == ' ';
        const bool endOk = p[length] == ' ' || p[length] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

// Call it straight after the failing call and only once: eglGetError also resets the error, so a
// second call would report success.
std::string eglErrorText() {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "EGL error 0x%04x", static_cast<unsigned>(eglGetError()));
    return buffer;
}

// The surfaceless platform first (no display server at all), then the
// default display.
bool openDisplay(HeadlessContext::Egl& egl, std::string& why) {
    // Client extensions are queried without a display, as they decide how to get one. EGL versions
    // lacking this query return null, which hasExtension takes as an empty list.
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless") &&
        hasExtension(clientExtensions, "EGL_EXT_platform_base")) {
        egl.display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (egl.display != EGL_NO_DISPLAY && eglInitialize(egl.display, nullptr, nullptr) == EGL_TRUE) return true;
        // Kept while the default display is tried, so that if both fail the log gives both
        // reasons.
        why = "surfaceless platform: " + eglErrorText() + "; ";
    }
    egl.display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (egl.display != EGL_NO_DISPLAY && eglInitialize(egl.display, nullptr, nullptr) == EGL_TRUE) return true;
    why += "default display: " + eglErrorText();
    // Marks the struct as empty, so its destructor makes no EGL calls on a display that never
    // initialized.
    egl.display = EGL_NO_DISPLAY;
    return false;
}

}  // namespace

std::unique_ptr<HeadlessContext> HeadlessContext::create(glm::ivec2 size, Log& log, Api api) {
    const char* apiName = api == Api::GLES30 ? "GL ES 3.0" : "GL 3.3 core";
    // Returns a plain nullptr, which each `return fail(...)` turns into the empty unique_ptr;
    // `egl` is then destroyed on the way out.
    auto fail = [&](const std::string& why) {
        log.error(std::string("Render: [headless EGL] cannot make a ") + apiName + " context: " + why +
                  " (is Mesa's EGL installed: libegl-mesa0, libgl1-mesa-dri?)");
        return nullptr;
    };
    auto egl = std::make_unique<Egl>();
    std::string why;
    if (!openDisplay(*egl, why)) return fail("no EGL display (" + why + ")");

    const bool es = api == Api::GLES30;
    // Must come before eglCreateContext, which makes a context for whichever API is bound on this
    // thread.
    if (eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API) != EGL_TRUE) return fail("eglBindAPI: " + eglErrorText());

    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                       es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT, EGL_RED_SIZE, 8,
                                       EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    eglChooseConfig(egl->display, configAttributes, &config, 1, &configCount);
    const char* extensions = eglQueryString(egl->display, EGL_EXTENSIONS);
    // The count starts at 0, so a failed eglChooseConfig is handled like one that matched nothing.
    // A context can then still be made without a config if the display allows it.
    if (configCount == 0) {
        if (!hasExtension(extensions, "EGL_KHR_no_config_context")) return fail("no pbuffer config");
        config = EGL_NO_CONFIG_KHR;
    }

    const EGLint desktopAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                        EGL_NONE};
    const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    egl->context = eglCreateContext(egl->display, config, EGL_NO_CONTEXT, es ? esAttributes : desktopAttributes);
    if (egl->context == EGL_NO_CONTEXT) return fail("eglCreateContext: " + eglErrorText());

    // We draw into our own framebuffer, so no surface is needed where EGL
    // allows it; otherwise a tiny pbuffer keeps the context current.
    if (!hasExtension(extensions, "EGL_KHR_surfaceless_context") && configCount > 0) {
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
        egl->surface = eglCreatePbufferSurface(egl->display, config, pbufferAttributes);
        if (egl->surface == EGL_NO_SURFACE) return fail("eglCreatePbufferSurface: " + eglErrorText());
    }
    if (eglMakeCurrent(egl->display, egl->surface, egl->surface, egl->context) != EGL_TRUE)
        return fail("eglMakeCurrent: " + eglErrorText());

    // Needs the context to be current. The version is major * 10 + minor, so 3.3 reads as 33 and
    // 3.0 as 30.
    const int version = epoxy_gl_version();
    if (version < (es ? 30 : 33)) return fail("the driver gives only version " + std::to_string(version));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    std::string description = std::string("headless EGL: ") + (glVersion ? glVersion : "?") + ", " +
                              (renderer ? renderer : "?");
    return std::make_unique<HeadlessContext>(std::move(egl), size, api, std::move(description));
}

HeadlessContext::HeadlessContext(std::unique_ptr<Egl> egl, glm::ivec2 size, Api api, std::string description)
    : egl_(std::move(egl)), size_(size), api_(api), description_(std::move(description)) {}

// Expires the life token while the context still exists, since egl_ is destroyed only after this
// body. GL names that outlive this object then skip their delete calls.
HeadlessContext::~HeadlessContext() { endLife(); }

}  // namespace engine
