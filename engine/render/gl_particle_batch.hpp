// GlParticleBatch: draws particle systems as instanced camera-facing quads from one streamed buffer.
#pragma once

#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine {

class ParticleSystem;

class GlParticleBatch {
public:
    GlParticleBatch() = default;
    GlParticleBatch(const GlParticleBatch&) = delete;
    GlParticleBatch& operator=(const GlParticleBatch&) = delete;
    ~GlParticleBatch();

    void create();
    // Clears the frame's instances.
    void begin() { instances.clear(); }
    // Adds a system's live particles (tinted by its material colour); returns the first instance
    // index and how many were added, for the draw that follows the upload.
    int add(const ParticleSystem& system, int& count);
    // Sends the frame's instances to the GPU: the one upload of the frame that is expected.
    void upload();
    void draw(int first, int count) const;
    int instanceCount() const { return static_cast<int>(instances.size()); }

private:
    struct Instance {
        glm::vec4 centreSize;
        glm::vec4 colour;
    };
    GLuint vao = 0;
    GLuint cornerBuffer = 0;
    GLuint instanceBuffer = 0;
    std::size_t bufferCapacity = 0;  // instances the GPU buffer holds
    std::vector<Instance> instances; // grows to the busiest frame, then stays
};

} // namespace engine
