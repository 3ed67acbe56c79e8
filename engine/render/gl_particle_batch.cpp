// Instance streaming for particles: a static corner quad and a per-frame instance buffer.
#include "engine/render/gl_particle_batch.hpp"

#include "engine/render/particle_system.hpp"

namespace engine {

// Gathers the particles of many systems into one instance buffer and draws each system with one
// instanced call. After a single create, a frame runs begin, add for each system, upload, then
// draw with the ranges that add returned. Those ranges index the current list, so they are stale
// after the next begin.
GlParticleBatch::~GlParticleBatch() {
    if (vao) glDeleteVertexArrays(1, &vao);
    if (cornerBuffer) glDeleteBuffers(1, &cornerBuffer);
    if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
}

void GlParticleBatch::create() {
    instances.reserve(1024);
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &cornerBuffer);
    glGenBuffers(1, &instanceBuffer);
    glBindVertexArray(vao);
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f}; // a triangle strip
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    bufferCapacity = 1024;
    // Null data only reserves storage; upload fills it later.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferCapacity * sizeof(Instance)), nullptr,
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(0));
    // A divisor of 1 advances the attribute once per particle, while attribute 0 still steps
    // through the four corners.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(16));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

int GlParticleBatch::add(const ParticleSystem& system, int& count) {
    // With 300 instances already held, a system of 50 particles returns 300 and sets count to 50.
    // An empty system gives count 0, which draw skips.
    const int first = static_cast<int>(instances.size());
    const glm::vec4 tint = system.material ? system.material->colour : glm::vec4(1.0f);
    const Particle* p = system.particles();
    for (int i = 0; i < system.particleCount(); ++i)
        instances.push_back({glm::vec4(p[i].position, p[i].size), p[i].colour * tint});
    count = static_cast<int>(instances.size()) - first;
    return first;
}

void GlParticleBatch::upload() {
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    if (instances.size() > bufferCapacity) {
        // Taking the vector's capacity, not its size, means the GPU buffer is reallocated only
        // after the vector itself has grown. The buffer name stays the same, so the VAO remains
        // valid.
        bufferCapacity = instances.capacity();
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferCapacity * sizeof(Instance)), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                    instances.data());
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GlParticleBatch::draw(int first, int count) const {
    if (count <= 0) return;
    glBindVertexArray(vao);
    // The instance attributes start at this system's first particle.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // glDrawArraysInstanced takes no first instance, so the offset goes into the pointers: at 32
    // bytes each, first 300 starts at byte 9600, and its colour at 9616. The VAO keeps these
    // offsets, so every draw sets them again.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(static_cast<std::size_t>(first) * sizeof(Instance)));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(static_cast<std::size_t>(first) * sizeof(Instance) + 16));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
    glBindVertexArray(0);
}

} // namespace engine
