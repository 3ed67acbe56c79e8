// Canvas: the root of a screen-space UI, scaled from a reference resolution to the window.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"

namespace engine {

// Children lay out in canvas units of the reference resolution, scaled to the screen so the UI keeps its
// look as the window changes. Higher sortOrder draws on top and gets pointers first.
enum class CanvasScaling {
    // The smaller of the width and height ratios: the reference rectangle always fits on the screen, and
    // the spare room goes to the longer side, so what is laid out for 1280x720 never runs into itself on a
    // wide or a square window.
    Expand,
    // The width and height ratios blended by matchWidthOrHeight (0 = width, 1 = height, geometric between).
    MatchWidthOrHeight,
};

// What the arrow keys do to the keyboard focus while the canvas is on screen. A screen whose arrows mean
// something else (steering, turning pages) says so; the most restrictive canvas on screen wins.
enum class ArrowFocus {
    All,    // all four move the focus, as Tab does: up and left back, down and right on
    UpDown, // up and down only: left and right are the screen's own
    None,   // the arrows are the screen's own
};

class Canvas : public Component {
public:
    ArrowFocus arrowFocus = ArrowFocus::All;
    int sortOrder = 0;
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    CanvasScaling scaling = CanvasScaling::Expand;
    float matchWidthOrHeight = 0.5f; // with MatchWidthOrHeight

    // Pixels per canvas unit for a screen of this size.
    float scaleFor(float screenWidth, float screenHeight) const;
    // The value of the last layout pass.
    float scaleFactor() const { return scale; }
    void setScaleFactor(float s) { scale = s; }

    void onEnable() override;
    void onDisable() override;

private:
    float scale = 1.0f;
};

} // namespace engine
