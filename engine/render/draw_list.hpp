// DrawList: the frame's visible renderers for one camera, culled and sorted, plus the shadow casters.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/bounds.hpp"
#include "engine/render/frustum.hpp"

namespace engine {

class Scene;
class MeshRenderer;
class Mesh;
class Material;
class ParticleSystem;

struct DrawItem {
    const MeshRenderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    const Material* material = nullptr; // null: the engine's default
    glm::mat4 model{1.0f};
    float viewDepth = 0.0f; // distance of the bounds centre along the camera's forward axis
    int queue = 2000;
    // The run of the mesh's indices to draw: one of its cells, or (count 0) the whole mesh.
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    Bounds world{}; // of what is drawn, in world space
    bool shadowed = false; // the renderer's mark: may receive a shadow this frame
};

struct ParticleItem {
    const ParticleSystem* system = nullptr;
    float viewDepth = 0.0f;
    int first = 0; // where the backend put its particles, for the draw
    int count = 0;
};

class DrawList {
public:
    // Collects everything the camera sees, a mesh cut into cells cell by cell; the vectors keep their storage from frame to frame.
    // cameraPosition and cameraForward are in world space.
    void build(const Scene& scene, const FrustumPlanes& view, const glm::vec3& cameraPosition,
               const glm::vec3& cameraForward);
    // Renderers casting shadows into a volume (the sun's view box).
    void collectCasters(const Scene& scene, const FrustumPlanes& volume);

    // Opaque queues in queue order, then grouped by material and mesh to save state changes.
    std::vector<DrawItem> opaque;
    // Transparent queues in queue order, then back to front.
    std::vector<DrawItem> transparent;
    std::vector<DrawItem> casters;
    std::vector<ParticleItem> particles; // back to front
    int culled = 0;
};

} // namespace engine
