// Groups the renderers under a root by drawing state and cell, and merges each group.
#include "engine/render/static_batch.hpp"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace engine {
namespace {

// Collects the enabled renderers under a root, sorts them into groups that can share one draw
// call, and replaces each group of two or more with a single merged mesh. A group's key is its
// material state, both shadow flags and its cell; state points at the first member's material, or
// at a plain one where that member has none. Grouping finishes before any batch object is created,
// so new batches never join the groups being merged.
struct Group {
    const Material* state;
    bool castShadows;
    bool receiveShadows;
    long long cellX, cellZ;
    std::vector<MeshRenderer*> members;
};

} // namespace

int staticBatch(Object& root, const StaticBatchOptions& options) {
    std::vector<MeshRenderer*> renderers;
    root.getComponentsInChildren<MeshRenderer>(renderers);
    static const Material plain;
    std::vector<Group> groups;
    for (MeshRenderer* r : renderers) {
        if (!r->enabled() || !r->mesh || r->mesh->indices.empty()) continue;
        if (static_cast<int>(r->mesh->triangleCount()) > options.maxTriangles) continue;
        const Material* m = r->drawnMaterial() ? r->drawnMaterial() : &plain;
        long long cx = 0, cz = 0;
        if (options.cellSize > 0.0f) {
            // The whole renderer goes to the cell of its bounds' centre; meshes are not cut at
            // cell borders. Floor keeps cells equal across zero: with cellSize 50, x = -10 gives
            // -1 and x = 10 gives 0, where a plain cast would put both in 0.
            const glm::vec3 c = r->worldBounds().center;
            cx = static_cast<long long>(std::floor(c.x / options.cellSize));
            cz = static_cast<long long>(std::floor(c.z / options.cellSize));
        }
        Group* g = nullptr;
        for (Group& candidate : groups)
            if (candidate.state->sameStateAs(*m) && candidate.castShadows == r->castShadows &&
                candidate.receiveShadows == r->receiveShadows && candidate.cellX == cx &&
                candidate.cellZ == cz) {
                g = &candidate;
                break;
            }
        if (!g) {
            groups.push_back({m, r->castShadows, r->receiveShadows, cx, cz, {}});
            // Valid only until the next push_back, which may move the groups; it is used just
            // below and looked up afresh for the next renderer.
            g = &groups.back();
        }
        g->members.push_back(r);
    }

    // Merged vertices live in the root's space, under a child with no transform of its own.
    const glm::mat4 toRoot = glm::inverse(root.transform.localToWorld());
    int made = 0;
    for (Group& g : groups) {
        if (g.members.size() < 2) continue; // nothing to gain
        auto merged = std::make_shared<Mesh>();
        for (MeshRenderer* r : g.members) {
            const Material* m = r->drawnMaterial();
            const glm::vec4 colour = m ? m->colour : glm::vec4(1.0f);
            // With the root moved to x = 100, a vertex at world x = 130 is stored as 30, and the
            // holder's parent carries it back to 130.
            merged->append(*r->mesh, toRoot * r->transform().localToWorld(),
                           glm::vec4(glm::vec3(colour), 1.0f));
        }
        merged->markChanged();
        auto material = std::make_shared<Material>(*g.state);
        // White, since the members' colours are already in the vertices; the alpha was left out
        // there and stays here.
        material->colour = glm::vec4(1.0f, 1.0f, 1.0f, g.state->colour.a);
        Object& holder = root.scene().createObject("Static Batch " + std::to_string(made), &root);
        auto& batch = holder.addComponent<MeshRenderer>(merged, material);
        batch.castShadows = g.castShadows;
        batch.receiveShadows = g.receiveShadows;
        for (MeshRenderer* r : g.members) r->setEnabled(false);
        ++made;
    }
    return made;
}

} // namespace engine
