// UiDrawList: quad building with premultiplied colours; a new run starts only when the atlas changes.
#include "engine/ui/ui_draw_list.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Collects a frame's quads as vertices plus contiguous runs, each run tied to at most one atlas.
// Both add methods first call useAtlas, which makes sure a run is open, and then pushQuad, which
// counts the quad in the last run; the reverse order would touch an empty command list or charge
// the quad to the wrong run. Colours are clamped before being multiplied by alpha and rounded to
// bytes, so white at alpha 0.5 becomes 128 in all four channels.
void packColor(UiVertex& v, const glm::vec4& straight) {
    glm::vec4 c = clampColor(straight);
    auto byte = [](float f) { return static_cast<std::uint8_t>(std::lround(f * 255.0f)); };
    v.r = byte(c.r * c.a);
    v.g = byte(c.g * c.a);
    v.b = byte(c.b * c.a);
    v.a = byte(c.a);
}
} // namespace

// Both vectors empty together, because firstQuad values index into the vertices.
void UiDrawList::clear() {
    verts.clear();
    cmds.clear();
}

// A null atlas joins whatever run is open. Rect, glyph from A, rect, glyph from B gives two runs:
// the first adopts A and holds quads 0 to 2, the second starts at quad 3 with B.
void UiDrawList::useAtlas(const FontAtlas* atlas) {
    if (cmds.empty()) {
        cmds.push_back({atlas, static_cast<std::uint32_t>(quadCount()), 0});
        return;
    }
    UiDrawCommand& last = cmds.back();
    if (atlas == nullptr || last.atlas == atlas) return;
    if (last.atlas == nullptr) {
        // Solid quads draw the same under any atlas, so the run adopts this one.
        last.atlas = atlas;
        return;
    }
    cmds.push_back({atlas, static_cast<std::uint32_t>(quadCount()), 0});
}

void UiDrawList::pushQuad(const UiVertex (&v)[4]) {
    verts.insert(verts.end(), v, v + 4);
    cmds.back().quadCount++;
}

void UiDrawList::addRect(const UiRectF& r, const glm::vec4& color, float cornerRadius) {
    // Tested before useAtlas, so an empty box leaves no run without quads.
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    useAtlas(nullptr);
    // Limited to half the shorter side: a 100 by 20 box asked for radius 30 gets 10.
    float radius = std::min(cornerRadius, std::min(r.width, r.height) * 0.5f);
    float mode = radius > 0.5f ? Rounded : Solid;
    float hx = r.width * 0.5f, hy = r.height * 0.5f;
    UiVertex v[4];
    const float xs[4] = {r.x, r.xMax(), r.xMax(), r.x};
    const float ys[4] = {r.y, r.y, r.yMax(), r.yMax()};
    for (int i = 0; i < 4; ++i) {
        v[i].x = xs[i];
        v[i].y = ys[i];
        v[i].u = xs[i] - (r.x + hx);
        v[i].v = ys[i] - (r.y + hy);
        packColor(v[i], color);
        // The same shape goes to all four corners, so interpolation leaves it constant across the
        // quad.
        v[i].shape[0] = hx;
        v[i].shape[1] = hy;
        v[i].shape[2] = radius;
        v[i].shape[3] = mode;
    }
    pushQuad(v);
}

// Corners run in the same order as in addRect, with each uv paired to its position.
void UiDrawList::addGlyph(const GlyphQuad& q, glm::vec2 o, const glm::vec4& color, const FontAtlas* atlas) {
    useAtlas(atlas);
    UiVertex v[4];
    const float xs[4] = {o.x + q.x0, o.x + q.x1, o.x + q.x1, o.x + q.x0};
    const float ys[4] = {o.y + q.y0, o.y + q.y0, o.y + q.y1, o.y + q.y1};
    const float us[4] = {q.u0, q.u1, q.u1, q.u0};
    const float vs[4] = {q.v0, q.v0, q.v1, q.v1};
    for (int i = 0; i < 4; ++i) {
        v[i].x = xs[i];
        v[i].y = ys[i];
        v[i].u = us[i];
        v[i].v = vs[i];
        packColor(v[i], color);
        v[i].shape[0] = v[i].shape[1] = v[i].shape[2] = 0.0f;
        v[i].shape[3] = Glyph;
    }
    pushQuad(v);
}

} // namespace engine
