#pragma once

// The web build's stand-in for libepoxy: WebGL 2 is GL ES 3.0, its entry
// points come from Emscripten's GLES3 headers, and the three questions the
// renderer asks libepoxy are answered here.
#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <cstring>

inline int epoxy_gl_version() { return 30; }
inline bool epoxy_is_desktop_gl() { return false; }
inline bool epoxy_has_gl_extension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* extension = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (extension && std::strcmp(extension, name) == 0) return true;
    }
    return false;
}
