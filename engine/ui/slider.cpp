// Slider: value clamping, pointer dragging and the bar's drawing.
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_draw_list.hpp"

namespace engine {

// Holds a value that pointer input, setNormalizedValue and direct calls all change through
// setValue, so listeners hear of a change from one place. Presses and drags turn the pointer's x
// into a fraction of the width, and draw turns the value back into a fraction for the bar.
void Slider::setValue(float v) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // NaN would pass through the clamp and never equal the current value, so it becomes the lower
    // bound.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == current) return;
    current = v;
    onValueChanged.invoke(current);
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero.
    if (maxValue == minValue) return 0.0f;
    return std::clamp((current - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    // Reversed bounds work too: from 10 to 0, a fraction of 0.25 gives 7.5.
    setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::dragTo(glm::vec2 p) {
    const UiRectF& r = rect();
    if (r.width <= 0.0f) return;
    setNormalizedValue((p.x - r.x) / r.width);
}

void Slider::pointerDown(const UiPointerEvent& e) {
    Selectable::pointerDown(e);
    dragTo(e.position);
}

void Slider::pointerDrag(const UiPointerEvent& e) {
    dragTo(e.position);
}

void Slider::draw(UiDrawContext& ctx) {
    glm::vec4 tint = isInteractable() ? stateTint() : colors.normalColor;
    float radius = cornerRadius * ctx.scale;
    const UiRectF& r = ctx.rect;
    auto faded = [&](glm::vec4 c, bool tinted) {
        c = clampColor(c);
        if (tinted) c *= clampColor(tint);
        c.a *= ctx.alpha;
        return c;
    };
    ctx.list.addRect(r, faded(backgroundColor, false), radius);
    float t = normalizedValue();
    if (t > 0.0f) ctx.list.addRect({r.x, r.y, r.width * t, r.height}, faded(fillColor, true), radius);
    if (showHandle) {
        // The handle overhangs the bar: a height of 10 gives a circle 14 across, 2 beyond each
        // edge.
        float d = r.height * 1.4f;
        ctx.list.addRect({r.x + r.width * t - d * 0.5f, r.y + (r.height - d) * 0.5f, d, d},
                         faded(handleColor, true), d * 0.5f);
    }
}

} // namespace engine
