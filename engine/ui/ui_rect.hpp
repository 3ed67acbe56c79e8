// UiRect: where a UI element sits inside its parent (anchors, pivot, offsets) and the rectangle it got.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "engine/ui/ui_types.hpp"

namespace engine {

// Layout follows the usual anchored-rectangle rules, in canvas units with y up:
// the anchors pick a sub-rectangle of the parent (0,0 bottom-left, 1,1 top-right); where both anchors
// of an axis meet, sizeDelta is the size and anchoredPosition moves the pivot from the anchor point;
// where they differ, the element stretches and sizeDelta adds to the stretched size.
class UiRect : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    // The edges relative to the anchor corners, as an editor shows them for stretched elements.
    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void setOffsets(glm::vec2 min, glm::vec2 max);
    void setAnchors(glm::vec2 min, glm::vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }

    // Pins the pivot to a point of the screen (drawable pixels from the bottom-left, as
    // Camera::worldToScreenPoint gives it) instead of the anchored layout; for floating tags that
    // follow an object. Holds until clearScreenPoint().
    void placeAtScreenPoint(glm::vec2 pixels) {
        screenPoint = pixels;
        pinned = true;
    }
    void clearScreenPoint() { pinned = false; }
    bool placedAtScreenPoint() const { return pinned; }

    // The rectangle from the last layout pass, in drawable pixels from the bottom-left.
    const UiRectF& rect() const { return computed; }

    // The rule itself: this element's pixel rectangle inside its parent's, at a canvas scale.
    UiRectF computeRect(const UiRectF& parent, float scale) const;
    void setComputedRect(const UiRectF& r) { computed = r; }

private:
    UiRectF computed;
    glm::vec2 screenPoint{0.0f};
    bool pinned = false;
};

// Common anchor settings for scene builders.
enum class AnchorPreset {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    StretchTop,    // full width along the top edge
    StretchMiddle, // full width through the middle
    StretchBottom, // full width along the bottom edge
    StretchLeft,   // full height along the left edge
    StretchCenter, // full height through the centre
    StretchRight,  // full height along the right edge
    Stretch        // fills the parent
};

// How a builder places an element: an anchor preset, the pivot's offset from the anchor (or, for a
// stretched axis, the offset of the centre) and the size (or, stretched, the amount added to the parent's).
struct UiPlacement {
    AnchorPreset anchor = AnchorPreset::Center;
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f, 100.0f};
};

inline UiPlacement rectAt(AnchorPreset anchor, glm::vec2 position, glm::vec2 size) {
    return {anchor, position, size};
}
// Fills the parent, inset by a margin on every side.
inline UiPlacement stretch(float inset = 0.0f) {
    return {AnchorPreset::Stretch, glm::vec2(0.0f), glm::vec2(-2.0f * inset)};
}

// Applies a placement: anchors and pivot from the preset (the pivot sits on the anchored edge), then
// position and size.
void applyPlacement(UiRect& rect, const UiPlacement& p);

} // namespace engine
