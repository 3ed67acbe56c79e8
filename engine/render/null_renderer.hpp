// NullRenderer: the headless backend; it draws nothing (cameras, bounds and particles work without it).
#pragma once

#include "engine/render/renderer.hpp"

namespace engine {

class NullRenderer : public Renderer {
public:
    const RenderStats& stats() const override { return empty; }
    bool drawsPictures() const override { return false; }

private:
    RenderStats empty;
};

} // namespace engine
