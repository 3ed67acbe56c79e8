// The per-renderer material copy and the world bounds.
#include "engine/render/mesh_renderer.hpp"

#include "engine/core/object.hpp"

namespace engine {

// Gives a renderer its own material by copying the shared one on first request and dropping the
// copy on reassignment, and boxes the mesh in world space.
void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    shared = std::move(material);
    own.reset();
}

Material& MeshRenderer::material() {
    if (!own) own = shared ? std::make_unique<Material>(*shared) : std::make_unique<Material>();
    return *own;
}

Bounds MeshRenderer::worldBounds() const {
    const Bounds local = localBounds();
    return local.transformed(transform().localToWorld());
}

} // namespace engine
