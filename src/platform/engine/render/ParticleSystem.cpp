#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Binder.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void ParticleSystem::onEnable() {
    // Each object its own sequence, the same on every run.
    seed_ = 0x9e3779b9u ^ (static_cast<std::uint32_t>(gameObject().instanceId()) * 0x85ebca6bu);
    if (playOnEnable) play();
}

void ParticleSystem::onDisable() {
    particles_.clear();
    emitting_ = false;
}

void ParticleSystem::update() { simulate(static_cast<float>(world().time().deltaTime)); }

void ParticleSystem::play() {
    emitting_ = true;
    playedFor_ = 0.0f;
    owed_ = 0.0f;
    emit(burst);
}

float ParticleSystem::random() {
    // xorshift32: cheap, and apart from the world's random source.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::emit(int count) {
    const int room = std::max(maxParticles, 0) - static_cast<int>(particles_.size());
    count = std::min(count, room);
    if (count <= 0) return;
    const glm::mat4 toWorld = transform().localToWorldMatrix();
    const glm::quat turn = transform().rotation();
    for (int i = 0; i < count; ++i) {
        glm::vec3 offset(random() * 2.0f - 1.0f, random() * 2.0f - 1.0f, random() * 2.0f - 1.0f);
        if (glm::dot(offset, offset) > 1.0f) offset = glm::normalize(offset);
        const glm::vec3 kick(random() * 2.0f - 1.0f, random() * 2.0f - 1.0f, random() * 2.0f - 1.0f);
        Particle p;
        p.position = offset * radius;
        p.velocity = velocity + kick * spread;
        if (worldSpace) {
            p.position = glm::vec3(toWorld * glm::vec4(p.position, 1.0f));
            p.velocity = turn * p.velocity;
        }
        p.life = std::max(lifetime * (1.0f + lifetimeSpread * (random() * 2.0f - 1.0f)), 0.01f);
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float seconds) {
    if (seconds <= 0.0f) return;
    std::erase_if(particles_, [seconds](Particle& p) {
        p.age += seconds;
        return p.age >= p.life;
    });
    const glm::vec3 down = worldSpace ? glm::vec3(0, -1, 0) : glm::inverse(transform().rotation()) * glm::vec3(0, -1, 0);
    const glm::vec3 axis = worldSpace ? transform().up() : glm::vec3(0, 1, 0);
    const glm::vec3 centre = worldSpace ? transform().position() : glm::vec3(0.0f);
    const glm::quat spin = glm::angleAxis(glm::radians(swirl * seconds), axis);
    const float slow = std::exp(-std::max(drag, 0.0f) * seconds);
    for (Particle& p : particles_) {
        p.velocity = (p.velocity + down * (gravity * seconds)) * slow;
        p.position += p.velocity * seconds;
        if (swirl != 0.0f) {
            p.position = centre + spin * (p.position - centre);
            p.velocity = spin * p.velocity;
        }
    }
    if (!emitting_) return;
    float span = seconds;
    if (duration > 0.0f) {
        span = std::min(seconds, std::max(duration - playedFor_, 0.0f));
        if (playedFor_ + seconds >= duration) emitting_ = false;
    }
    playedFor_ += seconds;
    owed_ += std::max(rate, 0.0f) * span;
    // A hair of slack so 25 a second for ten tenths of a second is 25.
    const int whole = static_cast<int>(owed_ + 1e-4f);
    owed_ -= static_cast<float>(whole);
    emit(whole);
}

glm::vec3 ParticleSystem::worldPosition(const Particle& p) const {
    return worldSpace ? p.position : glm::vec3(transform().localToWorldMatrix() * glm::vec4(p.position, 1.0f));
}

float ParticleSystem::sizeOf(const Particle& p) const { return std::lerp(startSize, endSize, p.age / p.life); }

glm::vec4 ParticleSystem::colorOf(const Particle& p) const { return glm::mix(startColor, endColor, p.age / p.life); }

void ParticleSystem::bind(engine::Binder<ParticleSystem>& binder) {
    binder.field("rate", &ParticleSystem::rate)
        .field("burst", &ParticleSystem::burst)
        .field("duration", &ParticleSystem::duration)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("playOnEnable", &ParticleSystem::playOnEnable)
        .field("worldSpace", &ParticleSystem::worldSpace)
        .field("radius", &ParticleSystem::radius)
        .field("velocity", &ParticleSystem::velocity)
        .field("spread", &ParticleSystem::spread)
        .field("gravity", &ParticleSystem::gravity)
        .field("drag", &ParticleSystem::drag)
        .field("swirl", &ParticleSystem::swirl)
        .field("lifetime", &ParticleSystem::lifetime)
        .field("lifetimeSpread", &ParticleSystem::lifetimeSpread)
        .field("startSize", &ParticleSystem::startSize)
        .field("endSize", &ParticleSystem::endSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("additive", &ParticleSystem::additive)
        .field("texture", &ParticleSystem::texture);
}

}  // namespace engine
