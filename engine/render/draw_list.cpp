// Culling against the camera's frustum and the two sort orders of the frame.
#include "engine/render/draw_list.hpp"

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/scene_walk.hpp"

namespace engine {

// Walks the scene's active renderers and puts what passes a frustum test into sorted lists for
// drawing. build refills the opaque, transparent and particle lists for the camera, while
// collectCasters refills the casters against a volume of its own, so an object outside the
// camera's view can still cast a shadow. Items hold plain pointers to renderers, meshes and
// materials, so a list is good only while those objects live.
void DrawList::build(const Scene& scene, const FrustumPlanes& view, const glm::vec3& camPos,
                     const glm::vec3& camFwd) {
    opaque.clear();
    transparent.clear();
    particles.clear();
    culled = 0;
    forEachActive<MeshRenderer>(scene, [&](MeshRenderer& r) {
        if (!r.mesh || r.mesh->indices.empty()) return;
        const glm::mat4 model = r.transform().localToWorld();
        const Bounds world = r.mesh->bounds().transformed(model);
        // Testing the whole box first spares the cell tests for a hidden mesh, which then adds 1
        // to culled however many cells it has.
        if (!testPlanesAABB(view, world)) {
            ++culled;
            return;
        }
        const Material* m = r.drawnMaterial();
        std::vector<DrawItem>& queue = m && m->isTransparent() ? transparent : opaque;
        const auto add = [&](const Bounds& drawn, std::uint32_t first, std::uint32_t count) {
            // Depth is measured along the forward axis, not as straight distance: a centre at (3,
            // 0, 4) seen from the origin along +Z gets 4, not 5.
            queue.push_back({&r, r.mesh.get(), m, model, glm::dot(drawn.center - camPos, camFwd),
                             m ? m->resolvedRenderQueue() : RenderQueue::Geometry, first, count, drawn});
        };
        if (r.mesh->cells.empty()) {
            add(world, 0, 0);
            return;
        }
        for (const MeshCell& cell : r.mesh->cells) {
            const Bounds drawn = cell.bounds.transformed(model);
            if (testPlanesAABB(view, drawn))
                add(drawn, cell.firstIndex, cell.indexCount);
            else
                ++culled;
        }
    });
    forEachActive<ParticleSystem>(scene, [&](ParticleSystem& p) {
        if (p.particleCount() == 0) return;
        const Bounds b = p.bounds();
        if (!testPlanesAABB(view, b)) return;
        particles.push_back({&p, glm::dot(b.center - camPos, camFwd)});
    });
    std::sort(opaque.begin(), opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // Addresses carry no meaning as an order; comparing them just brings equal materials, then
        // equal meshes, next to each other.
        if (a.material != b.material) return a.material < b.material;
        if (a.mesh != b.mesh) return a.mesh < b.mesh;
        return a.viewDepth < b.viewDepth; // near first: hidden pixels fail the depth test early
    });
    // std::sort, not stable_sort: the stable one may take a scratch buffer every frame.
    std::sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;
        // Settles equal depths by address, so two renderers at the same depth do not swap places
        // between frames under the unstable sort.
        return a.renderer < b.renderer;
    });
    std::sort(particles.begin(), particles.end(),
              [](const ParticleItem& a, const ParticleItem& b) { return a.viewDepth > b.viewDepth; });
}

void DrawList::collectCasters(const Scene& scene, const FrustumPlanes& volume) {
    casters.clear();
    forEachActive<MeshRenderer>(scene, [&](MeshRenderer& r) {
        if (!r.castShadows || !r.mesh || r.mesh->indices.empty()) return;
        const Material* m = r.drawnMaterial();
        if (m && m->isTransparent()) return; // see-through things cast no shadow
        const glm::mat4 model = r.transform().localToWorld();
        if (!testPlanesAABB(volume, r.mesh->bounds().transformed(model))) return;
        // The sort below needs neither depth nor queue, so both are 0; the index count of 0 draws
        // the whole mesh, even one cut into cells.
        casters.push_back({&r, r.mesh.get(), m, model, 0.0f, 0, 0, 0, {}});
    });
    std::sort(casters.begin(), casters.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
}

} // namespace engine
