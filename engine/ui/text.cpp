// Text: change-tracked layout and drawing of its glyphs.
#include "engine/ui/text.hpp"

#include <cmath>

#include "engine/ui/font.hpp"
#include "engine/ui/ui_draw_list.hpp"

namespace engine {

// Keeps the last laid-out mesh together with the inputs it was built from, and lays the text out
// again only when one of them differs. Colour and position are not among those inputs, because
// draw applies them to the cached quads. The returned reference is to the cache, so a later
// rebuild changes what it shows.
const TextMesh& Text::mesh(FontLibrary& fonts, const UiRectF& rect, float scale) {
    float px = static_cast<float>(fontSize) * scale;
    if (builtText == text && builtPixelSize == px && builtWidth == rect.width && builtHeight == rect.height &&
        builtAlignment == alignment && builtBold == bold && builtWrap == wrap &&
        builtLineSpacing == lineSpacing)
        return cached;
    builtText = text; // reuses the buffer's capacity when the text does not grow
    builtPixelSize = px;
    builtWidth = rect.width;
    builtHeight = rect.height;
    builtAlignment = alignment;
    builtBold = bold;
    builtWrap = wrap;
    builtLineSpacing = lineSpacing;
    TextLayoutSettings s;
    s.pixelSize = px;
    s.width = rect.width;
    s.height = rect.height;
    s.alignment = alignment;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    layoutText(fonts.face(bold), text, s, cached);
    return cached;
}

void Text::draw(UiDrawContext& ctx) {
    if (text.empty()) return;
    glm::vec4 c = clampColor(color);
    c.a *= ctx.alpha;
    if (c.a <= 0.0f) return;
    const TextMesh& m = mesh(ctx.fonts, ctx.rect, ctx.scale);
    // Layout rounds baselines and line starts to whole pixels; a fractional origin would undo
    // that.
    glm::vec2 origin{std::round(ctx.rect.x), std::round(ctx.rect.y)};
    for (const GlyphQuad& q : m.quads) ctx.list.addGlyph(q, origin, c, m.atlas);
}

glm::vec2 Text::preferredSize(FontLibrary& fonts, float maxWidth) const {
    // Measures at the unscaled font size, so the result is in canvas units, and leaves the cached
    // mesh alone.
    return measureText(fonts.face(bold), text, static_cast<float>(fontSize), maxWidth, lineSpacing);
}

} // namespace engine
