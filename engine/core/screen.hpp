// The size of the drawable area in pixels, shared by the renderer, the camera and the UI.
#pragma once

namespace engine {

struct Screen {
    int width = 1280;
    int height = 720;
    float pixelRatio = 1.0f; // drawable pixels per window point (high-DPI displays)
};

} // namespace engine
