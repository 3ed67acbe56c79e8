// ParticleSystem: CPU particles (tyre smoke) with a fixed capacity, simulated every frame even headless.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/render/bounds.hpp"
#include "engine/render/material.hpp"

namespace engine {

struct Particle {
    glm::vec3 position{0.0f}; // world space
    glm::vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    glm::vec4 colour{1.0f};
};

class ParticleSystem : public Component {
public:
    // All storage is made here; emitting and simulating never allocate.
    explicit ParticleSystem(int capacity = 128);

    // Start values of each new particle.
    float startSize = 0.5f;
    float endSize = 1.8f;       // size at the end of its life (smoke grows as it spreads)
    float startLifetime = 1.2f; // seconds of game time
    float startSpeed = 1.0f;    // metres per second, along the emitter's up axis and spread
    glm::vec4 startColour{0.85f, 0.85f, 0.85f, 0.55f};
    float endAlpha = 0.0f;                    // opacity factor at the end of life: smoke fades out
    float spread = 0.6f;                      // 0: straight along up; 1: anywhere over the upper half sphere
    glm::vec3 acceleration{0.0f, 0.6f, 0.0f}; // smoke drifts up
    float drag = 1.5f;                        // per second; slows particles down
    float emissionRate = 0.0f;                // particles per second while playing (0: only emit() makes any)
    bool playOnAwake = false;
    std::shared_ptr<Material> material; // null: alpha-blended white

    void play();
    // Stops emitting; particles already out live on until their lifetime ends.
    void stop();
    // Stops and removes every particle at once.
    void clear();
    // Makes this many particles at the emitter's position now, playing or not; beyond the capacity
    // the extra ones are dropped.
    void emit(int count);

    bool isPlaying() const { return playing; }
    // Not playing and no particle left.
    bool isStopped() const { return !playing && alive == 0; }
    bool isAlive() const { return playing || alive > 0; }
    int particleCount() const { return alive; }
    int capacity() const { return static_cast<int>(pool.size()); }
    const Particle* particles() const { return pool.data(); } // the first particleCount() are live
    // The box around the live particles (empty box at the emitter when none).
    Bounds bounds() const;

    void awake() override;
    void update() override;
    // Advances the particles by dt seconds; update() calls it with the frame's game time.
    void simulate(float dt);

private:
    float nextRandom(); // 0..1; a private generator so smoke never shifts the game's own random sequence

    std::vector<Particle> pool;
    int alive = 0;
    bool playing = false;
    float emitDebt = 0.0f;
    std::uint32_t rngState = 0x9E3779B9u;
};

} // namespace engine
