#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Trackable.h"
#include "engine/render/GlObjects.h"

namespace engine {

class Camera;
class ParticleSystem;
class ShaderProgram;
class TextureCache;

// Draws the particle systems a camera sees, after the solid world: systems
// from the farthest to the nearest, each one's particles back to front, as
// instanced squares turned as each system's facing asks. Depth is tested,
// not written.
class ParticleRenderer {
public:
    explicit ParticleRenderer(const gl::ContextLife& life);

    // Returns the number of draw calls made.
    int draw(const std::vector<Ref<ParticleSystem>>& systems, const Camera& camera, const glm::mat4& view,
             const glm::mat4& viewProjection, const ShaderProgram& program, TextureCache& textures);

private:
    struct Instance {
        glm::vec4 centreSize;
        glm::vec4 color;
        glm::vec4 velocity;  // xyz: world units a second (for stretching)
    };
    struct Run {
        const ParticleSystem* system;
        float depth;
        std::size_t first;
        std::size_t count;
    };

    gl::Buffer buffer_;
    gl::VertexArray vertexArray_;
    std::vector<Instance> instances_;
    std::vector<Run> runs_;
    std::vector<std::pair<float, std::size_t>> order_;
};

}  // namespace engine
