// Small value types shared by the UI: screen rectangles, text anchors, colours.
#pragma once

#include <algorithm>

#include <glm/glm.hpp>

namespace engine {

// A rectangle in drawable pixels, measured from the bottom-left corner of the screen (y up), like the
// camera's screen points.
struct UiRectF {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool operator==(const UiRectF&) const = default;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Colours are RGBA floats; components above 1 act as 1 and below 0 as 0.
inline glm::vec4 clampColor(const glm::vec4& c) {
    return glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
}

namespace colors {
inline constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr glm::vec4 clear{0.0f, 0.0f, 0.0f, 0.0f};
} // namespace colors

} // namespace engine
