// MeshRenderer: draws a shared mesh with a material; the material can be copied per renderer.
#pragma once

#include <memory>

#include "engine/core/component.hpp"
#include "engine/render/bounds.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
        : mesh(std::move(mesh)), shared(std::move(material)) {}

    std::shared_ptr<const Mesh> mesh;
    bool castShadows = true;
    bool receiveShadows = true;

    // The material as assigned, possibly shared with other renderers.
    const std::shared_ptr<Material>& sharedMaterial() const { return shared; }
    // Assigning drops this renderer's own copy, if it had one.
    void setSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy, made from the shared material on first use: changing it (a car's
    // flashing, say) never touches another renderer.
    Material& material();
    bool hasOwnMaterial() const { return own != nullptr; }
    // What is drawn: the own copy if there is one, else the shared material (null: engine default).
    const Material* drawnMaterial() const { return own ? own.get() : shared.get(); }

    Bounds localBounds() const { return mesh ? mesh->bounds() : Bounds{}; }
    // The world-space box around the mesh as the object's transform places it.
    Bounds worldBounds() const;

private:
    std::shared_ptr<Material> shared;
    std::unique_ptr<Material> own;
};

} // namespace engine
