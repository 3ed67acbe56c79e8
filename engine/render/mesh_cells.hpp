// cutIntoCells: a large mesh's triangles regrouped by squares of the ground plane, one drawable run each.
#pragma once

#include "engine/render/mesh.hpp"

namespace engine {

// Metres: a little over half the side of the shadow map's box at the default shadow distance, so a
// few cells take the shadow lookup and the rest of a large mesh goes without.
inline constexpr float defaultCellSize = 32.0f;

// Reorders the triangles so that those whose centres share a cellSize x cellSize square of the x-z plane
// (in the mesh's own space) are contiguous, and records each square's run and bounds in mesh.cells. The
// vertices stay as they are, so the mesh looks the same; a mesh within one square keeps no cells.
void cutIntoCells(Mesh& mesh, float cellSize);

} // namespace engine
