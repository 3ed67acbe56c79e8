// UiBackend: what draws a frame's UI geometry; the GL one, or none when headless.
#pragma once

#include <memory>

namespace engine {

class UiDrawList;

class UiBackend {
public:
    virtual ~UiBackend() = default;
    // Draws over whatever is in the current framebuffer, whose size in pixels is given.
    virtual void draw(const UiDrawList& list, int width, int height) = 0;
};

// Needs a current GL context when draw() first runs, and when it is destroyed.
std::unique_ptr<UiBackend> makeGlUiBackend();

} // namespace engine
