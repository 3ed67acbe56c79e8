// Renderer: the drawing stage of the frame, with a GL backend for windows and a null one for headless runs.
#pragma once

#include <cstdint>

#include "engine/core/runtime.hpp"

namespace engine {

// What the last frame drew; benchmarks print it.
struct RenderStats {
    int drawCalls = 0;
    std::int64_t triangles = 0;       // main view, particles included
    std::int64_t shadowTriangles = 0; // the shadow map pass
    int shadowRedraws = 0;            // 1 when the kept shadows of settled casters were drawn again
    int visibleRenderers = 0;
    int culledRenderers = 0;
    int particles = 0;
};

class Renderer : public FrameSystem {
public:
    virtual const RenderStats& stats() const = 0;
    // False for the null backend: nothing reaches a picture.
    virtual bool drawsPictures() const = 0;
};

} // namespace engine
