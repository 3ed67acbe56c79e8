// Pointer: one mouse or touch contact as the UI sees it during a frame.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

enum class PointerPhase : unsigned char {
    Hover,      // the mouse over the window with its left button up
    Began,      // pressed since the last frame
    Moved,      // held and moved since the last frame
    Stationary, // held, not moved
    Ended       // released since the last frame; the pointer is gone next frame (touches)
};

struct Pointer {
    static constexpr int MouseId = 0; // touches count from 1
    int id = MouseId;
    std::int64_t fingerId = -1; // the SDL finger id of a touch; -1 for the mouse
    bool isMouse = true;
    glm::vec2 position{0.0f};      // drawable pixels from the top-left corner, the UI's units
    glm::vec2 delta{0.0f};         // movement since the last frame
    glm::vec2 pressPosition{0.0f}; // where the current or last press began
    bool pressed = false;          // held now (the mouse: its left button)
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    PointerPhase phase = PointerPhase::Hover;
};

} // namespace engine
