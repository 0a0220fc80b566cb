#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {

// Where particles are born: inside a sphere, on the edge of a circle in the
// local XZ plane, or on a disc heading out within a cone around local up.
enum class ParticleShape { Sphere, Ring, Cone };
// How each square is turned: to the camera, to the camera but drawn out
// along its motion, or lying flat on the ground.
enum class ParticleFacing { Camera, Stretched, Ground };

// Sprites that are born, move and fade: dust, sparks, smoke, debris. While
// it plays it emits `rate` particles a second and `ratePerMetre` for each
// metre it moves (and `burst` at once when it starts, plus each of `bursts`,
// [seconds after the start, count], listed in time order), for `duration` seconds or, with 0,
// until stopped. Each lives `lifetime` seconds (give or take
// `lifetimeSpread` of it), is born on its `shape` of `radius` moving
// `speed` outwards (sphere, ring) or along the cone, plus `velocity` (local
// axes) and a random `spread`; it falls with `gravity`, slows with `drag`
// and circles the system's up axis at `swirl` degrees a second. Its size
// (times 1 ± `sizeSpread`, its own) and colour go from start to end over
// its life, or through the evenly spaced keys of `sizeOverLife` and
// `colorOverLife` when they have any. The renderer draws them as squares of
// `texture` turned by `facing` (stretched: `stretch` seconds of motion
// long), after the solid objects, back to front, blended over (or
// `additive`ly onto) what is behind. Uses its own random source, so effects
// never shift the game's.
class ParticleSystem : public Component {
public:
    static void bind(engine::Binder<ParticleSystem>& binder);

    struct Particle {
        glm::vec3 position{0.0f};  // world space, or local with !worldSpace
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float life = 1.0f;
        float scale = 1.0f;  // of its size, its own
    };

    float rate = 20.0f;
    float ratePerMetre = 0.0f;
    int burst = 0;
    std::vector<glm::vec2> bursts;
    float duration = 0.0f;
    int maxParticles = 200;
    bool playOnEnable = true;
    bool worldSpace = true;

    ParticleShape shape = ParticleShape::Sphere;
    float radius = 0.5f;
    float coneAngle = 25.0f;  // degrees from local up to the cone's side
    float speed = 0.0f;
    glm::vec3 velocity{0.0f, 2.0f, 0.0f};
    float spread = 1.0f;
    float gravity = 0.0f;
    float drag = 0.0f;
    float swirl = 0.0f;

    float lifetime = 1.5f;
    float lifetimeSpread = 0.2f;
    float startSize = 1.0f;
    float endSize = 2.0f;
    float sizeSpread = 0.0f;
    std::vector<float> sizeOverLife;
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    std::vector<glm::vec4> colorOverLife;
    ParticleFacing facing = ParticleFacing::Camera;
    float stretch = 0.05f;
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
    glm::vec3 worldVelocity(const Particle& p) const;
    float sizeOf(const Particle& p) const;
    glm::vec4 colorOf(const Particle& p) const;

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    float random();  // 0..1
    float signedRandom() { return random() * 2.0f - 1.0f; }
    void emit(int count);
    // Where a new particle starts (local) and the way it heads out.
    void birthPlace(glm::vec3& position, glm::vec3& heading);
    int owedParticles(float seconds);

    std::vector<Particle> particles_;
    bool emitting_ = false;
    float playedFor_ = 0.0f;
    float owed_ = 0.0f;  // fractions of a particle carried to the next step
    std::size_t nextBurst_ = 0;  // the first of `bursts` not yet emitted
    glm::vec3 lastPosition_{0.0f};
    std::uint32_t seed_ = 0x9e3779b9u;
};


template <>
struct FieldTraits<ParticleShape> {
    static void read(ParticleShape& out, const Json& v, FieldContext& ctx);
    static void write(ParticleShape value, Json& out);
    static std::string typeName(const TypeRegistry& types);
};

template <>
struct FieldTraits<ParticleFacing> {
    static void read(ParticleFacing& out, const Json& v, FieldContext& ctx);
    static void write(ParticleFacing value, Json& out);
    static std::string typeName(const TypeRegistry& types);
};

}  // namespace engine
