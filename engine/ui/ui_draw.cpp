// UiSystem drawing: walks the laid-out nodes into the draw list, with state tints and the focus ring.
#include <algorithm>

#include "engine/ui/canvas.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

// Turns the laid-out nodes into quads for one frame. buildDrawList refreshes the layout first,
// whereas fillDrawList trusts the nodes already there, so calling it alone after the tree has
// changed would draw old rectangles. One context is reused for all nodes, its per-node fields
// overwritten before components draw into the shared list.
void UiSystem::buildDrawList() {
    layout();
    fillDrawList();
}

void UiSystem::fillDrawList() {
    draws.clear();
    UiDrawContext ctx{draws, fontLibrary, {}, 1.0f, 1.0f, glm::vec4(1.0f), false, rt.time().unscaledTime};
    for (const Node& n : nodes) {
        if (n.alpha <= 0.0f) continue;
        Selectable* sel = nullptr;
        // Found in a separate pass because the tinted panel may precede its Selectable in the
        // component list, as makeButton adds them.
        for (auto& comp : n.object->components())
            if (auto* s = dynamic_cast<Selectable*>(comp.get()); s && s->enabled()) {
                sel = s;
                break;
            }
        Panel* target = sel ? sel->tintTarget() : nullptr;
        ctx.rect = n.rect;
        ctx.alpha = n.alpha;
        ctx.scale = n.scale;
        ctx.tint = sel ? sel->stateTint() : glm::vec4(1.0f);
        for (auto& comp : n.object->components()) {
            auto* b = dynamic_cast<UiBehaviour*>(comp.get());
            if (!b || !b->enabled()) continue;
            ctx.isTintTarget = target && b == target;
            b->draw(ctx);
        }
        if (sel && sel == focused && sel->focusVisible()) drawFocusRing(n);
    }
}

void UiSystem::drawFocusRing(const Node& n) {
    // Thickness follows the canvas scale but stays at least 2 pixels: scale 1.5 gives 3, scale 0.5
    // still gives 2.
    const float t = std::max(2.0f, 2.0f * n.scale);
    const glm::vec4 c{1.0f, 0.85f, 0.2f, n.alpha};
    const UiRectF& r = n.rect;
    draws.addRect({r.x - t, r.y - t, r.width + 2 * t, t}, c);
    draws.addRect({r.x - t, r.yMax(), r.width + 2 * t, t}, c);
    // The side bars span only the rectangle's height, since the top and bottom bars already fill
    // the corners; overlapping them would show as denser corners when alpha is below 1.
    draws.addRect({r.x - t, r.y, t, r.height}, c);
    draws.addRect({r.xMax(), r.y, t, r.height}, c);
}

} // namespace engine
