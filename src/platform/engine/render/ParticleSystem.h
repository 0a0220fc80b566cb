#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

// Sprites that are born, move and fade: dust, sparks, smoke. While it plays
// it emits `rate` particles a second (and `burst` at once when it starts),
// for `duration` seconds or, with 0, until stopped. Each lives `lifetime`
// seconds (give or take `lifetimeSpread` of it), starts inside a sphere of
// `radius` with `velocity` (local axes) plus a random `spread`, falls with
// `gravity`, slows with `drag` and circles the system's up axis at `swirl`
// degrees a second. Its size and colour go from start to end over its life.
// The renderer draws them as camera-facing squares of `texture`, after the
// solid objects, back to front, blended over (or `additive`ly onto) what is
// behind. Uses its own random source, so effects never shift the game's.
class ParticleSystem : public Component {
public:
    static void bind(engine::Binder<ParticleSystem>& binder);

    struct Particle {
        glm::vec3 position{0.0f};  // world space, or local with !worldSpace
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float life = 1.0f;
    };

    float rate = 20.0f;
    int burst = 0;
    float duration = 0.0f;
    int maxParticles = 200;
    bool playOnEnable = true;
    bool worldSpace = true;

    float radius = 0.5f;
    glm::vec3 velocity{0.0f, 2.0f, 0.0f};
    float spread = 1.0f;
    float gravity = 0.0f;
    float drag = 0.0f;
    float swirl = 0.0f;

    float lifetime = 1.5f;
    float lifetimeSpread = 0.2f;
    float startSize = 1.0f;
    float endSize = 2.0f;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool additive = false;
    std::string texture = "@soft";

    void play();
    // No new particles; those alive live out their lives.
    void stop() { emitting_ = false; }
    bool isEmitting() const { return emitting_; }
    // Runs the system for `seconds` (the world does this every frame).
    void simulate(float seconds);

    const std::vector<Particle>& particles() const { return particles_; }
    glm::vec3 worldPosition(const Particle& p) const;
    float sizeOf(const Particle& p) const;
    glm::vec4 colorOf(const Particle& p) const;

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    float random();  // 0..1
    void emit(int count);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float playedFor_ = 0.0f;
    float owed_ = 0.0f;  // fractions of a particle carried to the next step
    std::uint32_t seed_ = 0x9e3779b9u;
};


}  // namespace engine
