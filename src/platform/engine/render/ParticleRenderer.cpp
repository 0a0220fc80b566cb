/*
 * Collects the particles of the systems this camera sees into one array on the CPU, uploads it
 * once, then draws each system with a single instanced call. Each system owns a contiguous run of
 * that array, so the runs can be sorted by depth without moving any instances. The member vectors
 * are scratch refilled on each draw, and the raw system pointers held in the runs are meant only
 * for the draw that stored them.
 */
#include "engine/render/ParticleRenderer.h"

#include <algorithm>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/TextureCache.h"

namespace engine {

ParticleRenderer::ParticleRenderer(const gl::ContextLife& life)
    : buffer_(gl::makeBuffer(life)), vertexArray_(gl::makeVertexArray(life)) {}

int ParticleRenderer::draw(const std::vector<Ref<ParticleSystem>>& systems, const Camera& camera,
                           const glm::mat4& view, const glm::mat4& viewProjection, const ShaderProgram& program,
                           TextureCache& textures) {
    instances_.clear();
    runs_.clear();
    // Depth along the view: larger is farther (the camera looks down -z).
    const auto depthOf = [&view](const glm::vec3& p) { return -(view * glm::vec4(p, 1.0f)).z; };
    for (const auto& ref : systems) {
        const ParticleSystem* system = ref.get();
        // A system that has stopped emitting is still drawn while it has particles left.
        if (!system || !system->isActiveAndEnabled() || system->particles().empty() ||
            !camera.seesLayer(system->gameObject().layer()))
            continue;
        order_.clear();
        // Sorts pairs of depth and index, because the system's own particle list is read-only
        // here.
        for (std::size_t i = 0; i < system->particles().size(); ++i)
            order_.emplace_back(depthOf(system->worldPosition(system->particles()[i])), i);
        std::sort(order_.begin(), order_.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        const std::size_t first = instances_.size();
        for (const auto& [depth, i] : order_) {
            const ParticleSystem::Particle& p = system->particles()[i];
            instances_.push_back({glm::vec4(system->worldPosition(p), system->sizeOf(p)), system->colorOf(p),
                                  glm::vec4(system->worldVelocity(p), 0.0f)});
        }
        // The whole system is placed by the depth of its origin, so particles of two overlapping
        // systems are not interleaved. With 3 particles in the first system and 5 in the next, the
        // runs are (first 0, count 3) and (first 3, count 5).
        runs_.push_back({system, depthOf(system->transform().position()), first, instances_.size() - first});
    }
    if (runs_.empty()) return 0;
    // Stable, so systems at equal depth keep their list order from frame to frame and do not
    // flicker.
    std::stable_sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) { return a.depth > b.depth; });

    glBindBuffer(GL_ARRAY_BUFFER, buffer_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
                 GL_STREAM_DRAW);
    glBindVertexArray(vertexArray_.get());
    // Divisor 1 advances an attribute once per instance, so the four corners of a square share the
    // same values.
    for (GLuint attribute = 0; attribute < 3; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }

    const glm::mat4 cameraToWorld = glm::inverse(view);
    const glm::vec3 right = glm::normalize(glm::vec3(cameraToWorld[0]));
    const glm::vec3 up = glm::normalize(glm::vec3(cameraToWorld[1]));
    glUseProgram(program.id());
    glUniformMatrix4fv(program.location(Uniform::ViewProjection), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(program.location(Uniform::CameraRight), 1, glm::value_ptr(right));
    glUniform3fv(program.location(Uniform::CameraUp), 1, glm::value_ptr(up));
    glUniform1i(program.location(Uniform::Texture), 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    int calls = 0;
    for (const Run& run : runs_) {
        // The picture's alpha stays as the solid pass left it.
        if (run.system->additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glBindTexture(GL_TEXTURE_2D, textures.sprite(run.system->texture).id());
        glUniform1i(program.location(Uniform::ParticleFacing), static_cast<GLint>(run.system->facing));
        glUniform1f(program.location(Uniform::ParticleStretch), run.system->stretch);
        // The instanced draw starts reading at the attribute pointers, so they are moved to each
        // run's start. An Instance is three vec4s, 48 bytes: a run with first = 3 starts at byte
        // 144, its attributes at 144, 160 and 176. This needs buffer_ still bound and the field
        // order of Instance unchanged.
        const auto offset = static_cast<std::uintptr_t>(run.first * sizeof(Instance));
        for (GLuint attribute = 0; attribute < 3; ++attribute)
            glVertexAttribPointer(attribute, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(offset + attribute * sizeof(glm::vec4)));
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(run.count));
        ++calls;
    }
    // Depth writes must come back on, since glClear also leaves the depth buffer alone while they
    // are off. Face culling stays disabled on return.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    return calls;
}

}  // namespace engine
