// Mesh: triangle geometry built in code (positions, normals, colours or uvs, indices) and its bounds.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/bounds.hpp"

namespace engine {

// A run of a mesh's index list with the bounds of its triangles, culled and drawn on its own: a piece of
// a large mesh (see cutIntoCells), so off-screen pieces cost nothing and far ones skip the shadow lookup.
struct MeshCell {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    Bounds bounds; // in the mesh's own space
};

class Mesh {
public:
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals; // one per position
    std::vector<glm::vec4> colours; // one per position, or empty for white
    std::vector<glm::vec2> uvs;     // one per position, or empty
    // Three per triangle, ordered so that cross(b - a, c - a) points out of the front face.
    std::vector<std::uint32_t> indices;
    // Empty: the mesh is drawn whole. Set by cutIntoCells after the last edit of the arrays; the runs
    // cover the whole index list.
    std::vector<MeshCell> cells;

    std::size_t vertexCount() const { return positions.size(); }
    std::size_t triangleCount() const { return indices.size() / 3; }
    const Bounds& bounds() const { return box; }

    // Call after changing the arrays: refreshes the bounds and tells renderers to upload again.
    void markChanged();
    void recalculateBounds();
    // Smooth normals from the triangles (area weighted); flat faces need split vertices.
    void recalculateNormals();
    // Sets every vertex colour (fills the colour array if it was empty).
    void setColour(const glm::vec4& colour);
    // Colours multiplied by a tint, keeping white vertices white if the array was empty.
    void tint(const glm::vec4& colour);
    // Appends another mesh moved by a transform; normals follow the rotation, colours are kept. The
    // bounds grow by the new part (after editing the arrays by hand, call markChanged() first).
    void append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f),
                const glm::vec4& tint = glm::vec4(1.0f));
    // Adds a vertex and returns its index; for builders.
    std::uint32_t addVertex(const glm::vec3& p, const glm::vec3& n, const glm::vec4& c);
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.insert(indices.end(), {a, b, c});
    }
    // Consistency of the arrays (lengths match, indices in range); a builder's self-check.
    bool isValid() const;

    // Bumped by markChanged(); the GL backend re-uploads when it differs from what it holds.
    std::uint32_t version() const { return changeCount; }

private:
    Bounds box;
    std::uint32_t changeCount = 0;
};

} // namespace engine
