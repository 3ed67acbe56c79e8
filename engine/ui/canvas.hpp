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

class Canvas : public Component {
public:
    int sortOrder = 0;
    glm::vec2 referenceResolution{1280.0f, 720.0f};
    CanvasScaling scaling = CanvasScaling::Expand;
    float matchWidthOrHeight = 0.5f; // with MatchWidthOrHeight
    // A menu: the arrow keys and a gamepad's D-pad move the focus between its widgets, the pad's A
    // button presses. Off for screens where the arrows drive a car. Only the topmost such canvas on
    // screen navigates, so a panel opened over a menu keeps the focus to itself.
    bool keyNavigation = false;
    // With it off, Left and Right are left to the screen (a paged panel turns its pages with them).
    bool leftRightNavigation = true;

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
