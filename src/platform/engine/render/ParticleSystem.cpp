/*
 * Simulates one particle effect on the CPU and answers where each particle is, how big and what
 * colour. Enabling seeds the random sequence and may start playing; each update then ages and
 * removes particles, moves the survivors, and finally emits what rate, distance travelled and
 * timed bursts have come to owe. Particles are stored in world or local space depending on
 * worldSpace, and the worldPosition and worldVelocity queries hide that difference from the
 * renderer. Size and colour are not stored but computed from age over life when asked for.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// The value of evenly spaced keys at `t` (0..1), straight between them.
template <class T>
T keyed(const std::vector<T>& keys, float t) {
    // A single key has no neighbour to blend with, and size() - 2 below would wrap around. Callers
    // check for an empty list first.
    if (keys.size() == 1) return keys.front();
    const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
    // Capped at the last segment so that t = 1 still has a key after it. With three keys, t = 0.75
    // gives at = 1.5, i = 1, f = 0.5, halfway between the last two; t = 1 gives i = 1, f = 1,
    // exactly the last key.
    const std::size_t i = std::min(static_cast<std::size_t>(at), keys.size() - 2);
    const float f = at - static_cast<float>(i);
    return keys[i] + (keys[i + 1] - keys[i]) * f;
}

}  // namespace

void ParticleSystem::onEnable() {
    // Each object its own sequence, the same on every run.
    seed_ = 0x9e3779b9u ^ (static_cast<std::uint32_t>(gameObject().instanceId()) * 0x85ebca6bu);
    if (playOnEnable) play();
}

// Living particles vanish at once here, unlike with stop(), which lets them live out.
void ParticleSystem::onDisable() {
    particles_.clear();
    emitting_ = false;
}

void ParticleSystem::update() { simulate(static_cast<float>(world().time().deltaTime)); }

// Restarts the clock, the carried fraction and the burst list, but keeps particles that are still
// alive. Taking the current position here keeps movement made before the start from counting
// towards ratePerMetre.
void ParticleSystem::play() {
    emitting_ = true;
    playedFor_ = 0.0f;
    owed_ = 0.0f;
    nextBurst_ = 0;
    lastPosition_ = transform().position();
    emit(burst);
}

float ParticleSystem::random() {
    // xorshift32: cheap, and apart from the world's random source.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::birthPlace(glm::vec3& position, glm::vec3& heading) {
    switch (shape) {
        case ParticleShape::Sphere: {
            glm::vec3 offset(signedRandom(), signedRandom(), signedRandom());
            // Points of the cube outside the unit ball are pulled onto its surface, so nearly half
            // of the births (1 - pi/6, about 48%) lie on the surface itself.
            if (glm::dot(offset, offset) > 1.0f) offset = glm::normalize(offset);
            position = offset * radius;
            // An offset near zero has no direction to normalize, so it heads up.
            heading = glm::dot(offset, offset) > 1e-8f ? glm::normalize(offset) : glm::vec3(0, 1, 0);
            return;
        }
        case ParticleShape::Ring: {
            const float a = random() * 6.2831853f;
            heading = {std::cos(a), 0.0f, std::sin(a)};
            position = heading * radius;
            return;
        }
        case ParticleShape::Cone: {
            // Evenly over the disc, heading out along the cone's side as far
            // from the middle as it was born (a random way at the centre).
            const float a = random() * 6.2831853f;
            // The square root makes births even by area: a quarter of the draws give r below 0.5,
            // and that inner disc is a quarter of the whole.
            const float r = std::sqrt(random());
            const glm::vec3 out(std::cos(a), 0.0f, std::sin(a));
            position = out * (r * radius);
            // With coneAngle 25, a birth at half the radius tilts 12.5 degrees. A zero radius puts
            // every birth at the centre, so the tilt is drawn at random instead.
            const float tilt = glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)) * (radius > 0.0f ? r : random());
            heading = out * std::sin(tilt) + glm::vec3(0, std::cos(tilt), 0);
            return;
        }
    }
}

void ParticleSystem::emit(int count) {
    // Births beyond the cap are dropped, not postponed, as owedParticles() has already taken them
    // off the account. Room is negative when maxParticles was lowered below the number alive.
    const int room = std::max(maxParticles, 0) - static_cast<int>(particles_.size());
    count = std::min(count, room);
    if (count <= 0) return;
    const glm::mat4 toWorld = transform().localToWorldMatrix();
    const glm::quat turn = transform().rotation();
    for (int i = 0; i < count; ++i) {
        Particle p;
        glm::vec3 heading;
        birthPlace(p.position, heading);
        const glm::vec3 kick(signedRandom(), signedRandom(), signedRandom());
        p.velocity = velocity + heading * speed + kick * spread;
        // The full matrix places the particle, scale included, but only the rotation turns its
        // velocity, so scaling the object does not change the speed. Local particles stay as born
        // and follow the object when it moves.
        if (worldSpace) {
            p.position = glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
            p.velocity = turn * p.velocity;
        }
        // The floor keeps age / life finite. A lifetime of 1.5 with a spread of 0.2 gives 1.2 to
        // 1.8 seconds.
        p.life = std::max(lifetime * (1.0f + lifetimeSpread * signedRandom()), 0.01f);
        p.scale = std::max(1.0f + sizeSpread * signedRandom(), 0.0f);
        particles_.push_back(p);
    }
}

// What rate, distance and timed bursts add in the next `seconds` of playing.
int ParticleSystem::owedParticles(float seconds) {
    float span = seconds;
    if (duration > 0.0f) {
        // Only the part of the step inside the duration earns particles by rate: with a duration
        // of 1, 0.95 played and a step of 0.1, the span is 0.05. Emission ends here, yet the
        // caller still emits the count returned for this last step.
        span = std::min(seconds, std::max(duration - playedFor_, 0.0f));
        if (playedFor_ + seconds >= duration) emitting_ = false;
    }
    const glm::vec3 at = transform().position();
    owed_ += std::max(rate, 0.0f) * span + std::max(ratePerMetre, 0.0f) * glm::distance(at, lastPosition_);
    lastPosition_ = at;
    playedFor_ += seconds;
    // A hair of slack so 25 a second for ten tenths of a second is 25.
    int whole = static_cast<int>(owed_ + 1e-4f);
    // The fraction carries over, so low rates work at high frame rates: 20 a second in steps of
    // 0.016 adds 0.32 each time, and the fourth step reaches 1.28, emits one and keeps 0.28.
    owed_ -= static_cast<float>(whole);
    // Stops at the first burst not yet due, which is why the list must be in time order. A long
    // step can release several.
    for (; nextBurst_ < bursts.size() && bursts[nextBurst_].x <= playedFor_ + 1e-4f; ++nextBurst_)
        whole += std::max(static_cast<int>(bursts[nextBurst_].y), 0);
    return whole;
}

void ParticleSystem::simulate(float seconds) {
    if (seconds <= 0.0f) return;
    // Removing at age >= life keeps age / life below 1 for the size and colour queries.
    std::erase_if(particles_, [seconds](Particle& p) {
        p.age += seconds;
        return p.age >= p.life;
    });
    // Gravity pulls down in the world, so for local particles that direction is turned into the
    // object's frame.
    const glm::vec3 down = worldSpace ? glm::vec3(0, -1, 0) : glm::inverse(transform().rotation()) * glm::vec3(0, -1, 0);
    const glm::vec3 axis = worldSpace ? transform().up() : glm::vec3(0, 1, 0);
    const glm::vec3 centre = worldSpace ? transform().position() : glm::vec3(0.0f);
    const glm::quat spin = glm::angleAxis(glm::radians(swirl * seconds), axis);
    // Exponential decay makes the drag factor independent of step length: two half steps multiply
    // to the same value as one whole step.
    const float slow = std::exp(-std::max(drag, 0.0f) * seconds);
    for (Particle& p : particles_) {
        p.velocity = (p.velocity + down * (gravity * seconds)) * slow;
        p.position += p.velocity * seconds;
        if (swirl != 0.0f) {
            // Position and velocity turn together; turning only the position would leave the
            // particle flying off in its old direction.
            p.position = centre + spin * (p.position - centre);
            p.velocity = spin * p.velocity;
        }
    }
    // Emission comes last, so newborns are first drawn at age 0 in their birth place.
    if (emitting_) emit(owedParticles(seconds));
}

glm::vec3 ParticleSystem::worldPosition(const Particle& p) const {
    return worldSpace ? p.position : glm::vec3(transform().localToWorldMatrix() * glm::vec4(p.position, 1.0f));
}

glm::vec3 ParticleSystem::worldVelocity(const Particle& p) const {
    return worldSpace ? p.velocity : transform().rotation() * p.velocity;
}

float ParticleSystem::sizeOf(const Particle& p) const {
    const float t = p.age / p.life;
    return p.scale * (sizeOverLife.empty() ? std::lerp(startSize, endSize, t) : keyed(sizeOverLife, t));
}

glm::vec4 ParticleSystem::colorOf(const Particle& p) const {
    const float t = p.age / p.life;
    return colorOverLife.empty() ? glm::mix(startColor, endColor, t) : keyed(colorOverLife, t);
}

// Lists the settings only; run-time state such as the living particles and the owed fraction is
// left out.
void ParticleSystem::bind(engine::Binder<ParticleSystem>& binder) {
    binder.field("rate", &ParticleSystem::rate)
        .field("ratePerMetre", &ParticleSystem::ratePerMetre)
        .field("burst", &ParticleSystem::burst)
        .field("bursts", &ParticleSystem::bursts)
        .field("duration", &ParticleSystem::duration)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("playOnEnable", &ParticleSystem::playOnEnable)
        .field("worldSpace", &ParticleSystem::worldSpace)
        .field("shape", &ParticleSystem::shape)
        .field("radius", &ParticleSystem::radius)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("speed", &ParticleSystem::speed)
        .field("velocity", &ParticleSystem::velocity)
        .field("spread", &ParticleSystem::spread)
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("swirl", &ParticleSystem::swirl)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("lifetimeSpread", &ParticleSystem::lifetimeSpread)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("sizeSpread", &ParticleSystem::sizeSpread)
        .field("sizeOverLife", &ParticleSystem::sizeOverLife)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("colorOverLife", &ParticleSystem::colorOverLife)
        .field("facing", &ParticleSystem::facing)
        .field("stretch", &ParticleSystem::stretch)
        .field("additive", &ParticleSystem::additive)
        .field("texture", &ParticleSystem::texture);
}

}  // namespace engine
