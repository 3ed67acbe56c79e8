// UiRect: the anchored-rectangle rule and the anchor presets.
#include "engine/ui/ui_rect.hpp"

namespace engine {

// Converts between edges, anchor presets and the stored layout fields, and turns those fields into
// a pixel rectangle. applyPlacement looks a preset up in anchorsOf and fills the fields, which
// computeRect later reads against the parent's rectangle. setOffsets inverts offsetMin and
// offsetMax for the current pivot, so set the pivot first: edges -10 and 30 with pivot 0.5 give
// size 40 and position 10.
void UiRect::setOffsets(glm::vec2 min, glm::vec2 max) {
    sizeDelta = max - min;
    anchoredPosition = min + sizeDelta * pivot;
}

UiRectF UiRect::computeRect(const UiRectF& parent, float scale) const {
    glm::vec2 parentMin{parent.x, parent.y};
    glm::vec2 parentSize{parent.width, parent.height};
    glm::vec2 anchorLo = parentMin + parentSize * anchorMin;
    glm::vec2 anchorHi = parentMin + parentSize * anchorMax;
    // Only sizeDelta is scaled, since the anchor span is already in pixels: a full stretch over
    // 800 with sizeDelta -20 at scale 2 gives 760.
    glm::vec2 size = (anchorHi - anchorLo) + sizeDelta * scale;
    glm::vec2 pivotPoint = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition * scale;
    // A pin replaces only the pivot point, unscaled because it is in pixels already; the size
    // still follows the anchors.
    if (pinned) pivotPoint = screenPoint;
    glm::vec2 lo = pivotPoint - size * pivot;
    return {lo.x, lo.y, size.x, size.y};
}

namespace {
struct PresetAnchors {
    glm::vec2 min, max, pivot;
};

PresetAnchors anchorsOf(AnchorPreset p) {
    switch (p) {
    case AnchorPreset::TopLeft:
        return {{0, 1}, {0, 1}, {0, 1}};
    case AnchorPreset::Top:
        return {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}};
    case AnchorPreset::TopRight:
        return {{1, 1}, {1, 1}, {1, 1}};
    case AnchorPreset::Left:
        return {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}};
    case AnchorPreset::Center:
        return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    case AnchorPreset::Right:
        return {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}};
    case AnchorPreset::BottomLeft:
        return {{0, 0}, {0, 0}, {0, 0}};
    case AnchorPreset::Bottom:
        return {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}};
    case AnchorPreset::BottomRight:
        return {{1, 0}, {1, 0}, {1, 0}};
    case AnchorPreset::StretchTop:
        return {{0, 1}, {1, 1}, {0.5f, 1}};
    case AnchorPreset::StretchMiddle:
        return {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}};
    case AnchorPreset::StretchBottom:
        return {{0, 0}, {1, 0}, {0.5f, 0}};
    case AnchorPreset::StretchLeft:
        return {{0, 0}, {0, 1}, {0, 0.5f}};
    case AnchorPreset::StretchCenter:
        return {{0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}};
    case AnchorPreset::StretchRight:
        return {{1, 0}, {1, 1}, {1, 0.5f}};
    case AnchorPreset::Stretch:
        return {{0, 0}, {1, 1}, {0.5f, 0.5f}};
    }
    // Reached only by a value outside the enum, which is centred.
    return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
}
} // namespace

void applyPlacement(UiRect& rect, const UiPlacement& p) {
    PresetAnchors a = anchorsOf(p.anchor);
    // A pin is left as it was, so a pinned element stays at its screen point.
    rect.anchorMin = a.min;
    rect.anchorMax = a.max;
    rect.pivot = a.pivot;
    rect.anchoredPosition = p.position;
    rect.sizeDelta = p.size;
}

} // namespace engine
