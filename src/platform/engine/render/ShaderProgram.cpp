/*
 * Turns a ShaderDef and a set of features into a linked GL program. build() limits the features to
 * those the shader knows, compiles both stages from the same preamble and defines, links them,
 * then looks up the uniform locations and fixes the texture unit of its samplers. Drawing code
 * therefore only has to bind textures to the agreed units and set values at the stored locations.
 * A GL context must be current throughout, and build() leaves no program in use when it succeeds.
 */
#include "engine/render/ShaderProgram.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Indexed by Uniform, so the names must stand in the order of the enum. A name missing at the end
// would still compile and leave a null pointer for glGetUniformLocation.
constexpr std::array<const char*, static_cast<std::size_t>(Uniform::Count)> kUniformNames = {
    "uViewProjection", "uShadowMatrix",   "uCameraPosition", "uAmbient",      "uLightDirection",
    "uLightColor",     "uShadowMap",      "uShadowStrength", "uFogColor",     "uFogParams",
    "uViewportSize",   "uInverseViewProjection", "uRect",    "uUvRect",       "uCanvasSize",
    "uTexture",        "uColor",          "uFillAmount",     "uFillShape",    "uCameraRight",
    "uCameraUp",       "uJoints",         "uParticleFacing", "uParticleStretch",
    "uOutlineColor",   "uShadowColor",
};

// Driver logs end in a newline and the terminating NUL that GL counts in the length, so both are
// stripped before the cut: "error A\nerror B\n\0" becomes "error A".
std::string firstLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\0')) text.pop_back();
    const auto end = text.find('\n');
    return end == std::string::npos ? text : text.substr(0, end);
}

gl::Shader compile(GLenum stage, std::string_view preamble, std::string_view defines, std::string_view library,
                   std::string_view body, const gl::ContextLife& life, const std::string& label, Log& log) {
    gl::Shader shader(glCreateShader(stage), life);
    // GL joins the four pieces in this order. The preamble must lead because #version has to come
    // first, and the defines must precede the library and the body, whose #if lines test them.
    // Explicit lengths are passed because a string_view need not end in a NUL.
    const GLchar* sources[] = {preamble.data(), defines.data(), library.data(), body.data()};
    const GLint lengths[] = {static_cast<GLint>(preamble.size()), static_cast<GLint>(defines.size()),
                             static_cast<GLint>(library.size()), static_cast<GLint>(body.size())};
    glShaderSource(shader.get(), 4, sources, lengths);
    glCompileShader(shader.get());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader.get(), GL_INFO_LOG_LENGTH, &length);
    std::string info(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader.get(), length, nullptr, info.data());
    log.error("Render: [shader " + label + "] does not compile: " + firstLine(info));
    return {};
}

}  // namespace

std::optional<ShaderProgram> ShaderProgram::build(const ShaderDef& def, bool gles, const gl::ContextLife& life,
                                                  Log& log, const ShaderFeatures& features) {
    const std::string name(def.name);
    const std::string_view preamble = shaderPreamble(gles);
    const std::string defines = features.limitedTo(def.features).defines();
    gl::Shader vertex =
        compile(GL_VERTEX_SHADER, preamble, defines, vertexShaderLibrary(), def.vertex, life, name + ".vert", log);
    gl::Shader fragment = compile(GL_FRAGMENT_SHADER, preamble, defines, "", def.fragment, life, name + ".frag", log);
    // Tested only after both stages were compiled, so errors in both reach the log in one run.
    if (!vertex || !fragment) return std::nullopt;

    ShaderProgram result;
    // Only the address is kept, so the ShaderDef must outlive the program.
    result.def_ = &def;
    result.program_ = gl::Program(glCreateProgram(), life);
    const GLuint id = result.program_.get();
    glAttachShader(id, vertex.get());
    glAttachShader(id, fragment.get());
    glLinkProgram(id);
    glDetachShader(id, vertex.get());
    glDetachShader(id, fragment.get());
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
        std::string info(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(id, length, nullptr, info.data());
        log.error("Render: [shader " + name + "] does not link: " + firstLine(info));
        return std::nullopt;
    }

    for (std::size_t i = 0; i < kUniformNames.size(); ++i) result.locations_[i] = glGetUniformLocation(id, kUniformNames[i]);
    glUseProgram(id);
    // The unit advances for every texture property, even one compiled out, whose location is -1
    // and for which glUniform1i does nothing. Units thus stay the same across variants: in
    // "reflective", _MainTex is on 1 and _ReflectionTex on 2, with or without TEXTURE.
    int unit = kFirstMaterialTextureUnit;
    for (const ShaderProperty& p : def.properties) {
        const GLint location = glGetUniformLocation(id, std::string(p.name).c_str());
        result.propertyLocations_.push_back(location);
        result.textureUnits_.push_back(p.kind == PropertyKind::Texture ? unit : -1);
        if (p.kind == PropertyKind::Texture) glUniform1i(location, unit++);
    }
    // Samplers the material does not set (the reflection of "lit") get a unit
    // of their own: sharing unit 0 with the shadow sampler would be an error.
    GLint uniformCount = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &uniformCount);
    for (GLint u = 0; u < uniformCount; ++u) {
        char uniformName[64];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(id, static_cast<GLuint>(u), sizeof uniformName, nullptr, &size, &type, uniformName);
        // This also catches uTexture, which is no property, and parks it on the spare unit; the
        // lines after the loop move it to unit 0, so they must stay behind it. The shadow map has
        // another sampler type and is not touched here.
        if (type == GL_SAMPLER_2D && def.propertyIndex(uniformName) < 0)
            glUniform1i(glGetUniformLocation(id, uniformName), kSpareTextureUnit);
    }
    if (result.location(Uniform::ShadowMap) >= 0) glUniform1i(result.location(Uniform::ShadowMap), 0);
    if (result.location(Uniform::Texture) >= 0) glUniform1i(result.location(Uniform::Texture), 0);
    glUseProgram(0);
    return result;
}

}  // namespace engine
