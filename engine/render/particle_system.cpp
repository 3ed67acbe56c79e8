// Emission into the fixed pool, and the per-frame step: age, move, fade, grow, retire.
#include "engine/render/particle_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/core/time.hpp"

namespace engine {

ParticleSystem::ParticleSystem(int cap) : pool(static_cast<std::size_t>(std::max(cap, 1))) {}

void ParticleSystem::awake() {
    if (playOnAwake) play();
}

void ParticleSystem::play() {
    playing = true;
}

void ParticleSystem::stop() {
    playing = false;
    emitDebt = 0.0f;
}

void ParticleSystem::clear() {
    stop();
    alive = 0;
}

float ParticleSystem::nextRandom() {
    // xorshift32: fast, allocation-free, and repeatable from run to run.
    rngState ^= rngState << 13;
    rngState ^= rngState >> 17;
    rngState ^= rngState << 5;
    return static_cast<float>(rngState >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::emit(int count) {
    const glm::vec3 origin = transform().position();
    const glm::vec3 up = transform().up();
    const glm::vec3 right = transform().right();
    const glm::vec3 fwd = transform().forward();
    for (int i = 0; i < count && alive < capacity(); ++i) {
        Particle& p = pool[static_cast<std::size_t>(alive++)];
        // A direction in a cone about up; spread 1 opens it to the half sphere.
        const float angle = nextRandom() * 6.2831853f;
        const float tilt = nextRandom() * spread * 1.5707963f;
        const glm::vec3 dir =
            up * std::cos(tilt) + (right * std::cos(angle) + fwd * std::sin(angle)) * std::sin(tilt);
        p.position = origin;
        p.velocity = dir * startSpeed * (0.75f + 0.5f * nextRandom());
        p.age = 0.0f;
        p.lifetime = std::max(startLifetime * (0.8f + 0.4f * nextRandom()), 1e-3f);
        p.size = startSize;
        p.colour = startColour;
    }
}

void ParticleSystem::update() {
    if (!playing && alive == 0) return; // idle: not even the clock is needed
    simulate(time().deltaTime);
}

void ParticleSystem::simulate(float dt) {
    // Stopped with nothing alive is most of a race for every car's smoke: no debt grows, nothing ages.
    if (dt <= 0.0f || (!playing && alive == 0)) return;
    if (playing && emissionRate > 0.0f) {
        emitDebt += emissionRate * dt;
        const int n = static_cast<int>(emitDebt);
        emitDebt -= static_cast<float>(n);
        emit(n);
    }
    const float damping = std::exp(-drag * dt);
    for (int i = 0; i < alive;) {
        Particle& p = pool[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Keep the live ones packed at the front: the last one takes this slot.
            p = pool[static_cast<std::size_t>(--alive)];
            continue;
        }
        p.velocity = p.velocity * damping + acceleration * dt;
        p.position += p.velocity * dt;
        const float t = p.age / p.lifetime;
        p.size = startSize + (endSize - startSize) * t;
        p.colour = glm::vec4(glm::vec3(startColour), startColour.a * (1.0f + (endAlpha - 1.0f) * t));
        ++i;
    }
}

Bounds ParticleSystem::bounds() const {
    if (alive == 0) return {transform().position(), glm::vec3(0.0f)};
    glm::vec3 lo = pool[0].position, hi = pool[0].position;
    float biggest = 0.0f;
    for (int i = 0; i < alive; ++i) {
        lo = glm::min(lo, pool[static_cast<std::size_t>(i)].position);
        hi = glm::max(hi, pool[static_cast<std::size_t>(i)].position);
        biggest = std::max(biggest, pool[static_cast<std::size_t>(i)].size);
    }
    return Bounds::fromMinMax(lo - glm::vec3(biggest * 0.5f), hi + glm::vec3(biggest * 0.5f));
}

} // namespace engine
