// Static batching: merges the still scenery under a root into one mesh per material state (and area).
#pragma once

namespace engine {

class Object;

struct StaticBatchOptions {
    // Split the merged meshes into square cells of this many metres so that the camera can still
    // cull them; 0 merges each material state into one mesh.
    float cellSize = 0.0f;
    // Renderers with fewer triangles than this merge; bigger ones (a whole road) stay as they are.
    int maxTriangles = 20000;
};

// Each material's colour is baked into the vertex colours, so differently coloured parts with the
// same drawing state share a draw call. The merged renderers are disabled (their objects stay, with
// their colliders and other components); the batches are new children of root. Call it once, after
// the scenery is placed and before anything moves. Returns the number of batches made.
int staticBatch(Object& root, const StaticBatchOptions& options = {});

} // namespace engine
