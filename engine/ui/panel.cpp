// Panel: draws its rectangle, tinted by its selectable and faded by its groups.
#include "engine/ui/panel.hpp"

#include "engine/ui/ui_draw_list.hpp"

namespace engine {

void Panel::draw(UiDrawContext& ctx) {
    glm::vec4 c = clampColor(color);
    if (ctx.isTintTarget) c *= clampColor(ctx.tint);
    c.a *= ctx.alpha;
    if (c.a <= 0.0f) return;
    ctx.list.addRect(ctx.rect, c, cornerRadius * ctx.scale);
}

} // namespace engine
