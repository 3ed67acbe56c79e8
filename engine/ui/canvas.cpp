// Canvas: the width/height matching rule and registration with the UI system.
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/runtime.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

// Works out the pixels per canvas unit from the two screen-to-reference ratios, and adds the
// canvas to the UI system while it is enabled; a size of zero or less gives a neutral scale of 1.
float Canvas::scaleFor(float screenWidth, float screenHeight) const {
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0.0f ||
        screenHeight <= 0.0f)
        return 1.0f;
    const float byWidth = screenWidth / referenceResolution.x;
    const float byHeight = screenHeight / referenceResolution.y;
    if (scaling == CanvasScaling::Expand) return std::min(byWidth, byHeight);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms makes opposite ratios cancel: 2 and 0.5 at m = 0.5 give log values 1 and
    // -1, so the scale is 1 rather than 1.25.
    float logW = std::log2(byWidth);
    float logH = std::log2(byHeight);
    return std::exp2(logW + (logH - logW) * m);
}

void Canvas::onEnable() {
    if (auto* ui = runtime().service<UiSystem>()) ui->addCanvas(*this);
}

void Canvas::onDisable() {
    if (auto* ui = runtime().service<UiSystem>()) ui->removeCanvas(*this);
}

} // namespace engine
