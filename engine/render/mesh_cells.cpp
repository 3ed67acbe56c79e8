// Regrouping a mesh's triangles by squares of the ground plane.
#include "engine/render/mesh_cells.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

// Groups triangles with a counting sort: one pass finds and counts each triangle's square, running
// totals turn the counts into start slots, and a second pass copies the triangles there. The grid
// is laid over the mesh's stored bounds, so these must be current on entry.
void cutIntoCells(Mesh& mesh, float cellSize) {
    mesh.cells.clear();
    const std::size_t triangles = mesh.triangleCount();
    // Written as a negation so that a NaN size is turned away too.
    if (triangles == 0 || !(cellSize > 0.0f)) return;
    const glm::vec3 lo = mesh.bounds().min(), hi = mesh.bounds().max();
    const auto across = [&](float extent) {
        // An extent of 70 with a cell size of 32 gives 3 squares; a flat extent of 0 still gets 1.
        return std::max(1, static_cast<int>(std::ceil(extent / cellSize)));
    };
    const int columns = across(hi.x - lo.x), rows = across(hi.z - lo.z);
    if (columns * rows == 1) return;

    std::vector<int> cellOf(triangles);
    std::vector<std::uint32_t> count(static_cast<std::size_t>(columns * rows), 0);
    for (std::size_t t = 0; t < triangles; ++t) {
        const glm::vec3 c = (mesh.positions[mesh.indices[3 * t]] + mesh.positions[mesh.indices[3 * t + 1]] +
                             mesh.positions[mesh.indices[3 * t + 2]]) /
                            3.0f;
        // A centre on the far edge would fall one past the end: 64 / 32 = 2 is clamped to column
        // 1.
        const int x = std::clamp(static_cast<int>((c.x - lo.x) / cellSize), 0, columns - 1);
        const int z = std::clamp(static_cast<int>((c.z - lo.z) / cellSize), 0, rows - 1);
        cellOf[t] = z * columns + x;
        ++count[static_cast<std::size_t>(cellOf[t])];
    }
    // Each square's run starts where the ones before it end; triangles keep their order inside a run.
    std::vector<std::uint32_t> next(count.size(), 0);
    std::uint32_t start = 0;
    for (std::size_t c = 0; c < count.size(); ++c) {
        next[c] = start;
        // Counts 2, 0, 3 give starts 0, 2, 2 and two cells, at indices 0 and 6; empty squares get
        // none.
        if (count[c] > 0) mesh.cells.push_back({start * 3, count[c] * 3, {}});
        start += count[c];
    }
    std::vector<std::uint32_t> sorted(mesh.indices.size());
    for (std::size_t t = 0; t < triangles; ++t) {
        const std::uint32_t to = next[static_cast<std::size_t>(cellOf[t])]++;
        std::copy_n(mesh.indices.begin() + static_cast<std::ptrdiff_t>(3 * t), 3,
                    sorted.begin() + static_cast<std::ptrdiff_t>(3 * to));
    }
    mesh.indices = std::move(sorted);
    for (MeshCell& cell : mesh.cells) {
        // Taken from the vertices, since triangles can reach beyond the square that holds their
        // centre.
        glm::vec3 a = mesh.positions[mesh.indices[cell.firstIndex]], b = a;
        for (std::uint32_t i = cell.firstIndex; i < cell.firstIndex + cell.indexCount; ++i) {
            a = glm::min(a, mesh.positions[mesh.indices[i]]);
            b = glm::max(b, mesh.positions[mesh.indices[i]]);
        }
        cell.bounds = Bounds::fromMinMax(a, b);
    }
    mesh.markChanged();
}

} // namespace engine
