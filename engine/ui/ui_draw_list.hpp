// UiDrawList: the frame's UI geometry as quads, grouped into runs that share one glyph atlas.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/text_layout.hpp"
#include "engine/ui/ui_types.hpp"

namespace engine {

class FontAtlas;

// Colours are premultiplied by alpha. `shape` says how the fragment is covered:
// mode 0 solid, 1 glyph (coverage from the atlas at uv), 2 rounded box (uv is the offset from the
// box centre in pixels, shape.xy its half size, shape.z the corner radius).
struct UiVertex {
    float x, y;
    float u, v;
    std::uint8_t r, g, b, a;
    float shape[4];
};

struct UiDrawCommand {
    const FontAtlas* atlas = nullptr; // null: no glyphs in this run
    std::uint32_t firstQuad = 0;
    std::uint32_t quadCount = 0;
};

class UiDrawList {
public:
    enum Mode { Solid = 0, Glyph = 1, Rounded = 2 };

    void clear();
    // A box in pixels; colour straight RGBA (premultiplied here).
    void addRect(const UiRectF& rect, const glm::vec4& color, float cornerRadius = 0.0f);
    // A glyph quad placed at origin (pixels), from the given atlas.
    void addGlyph(const GlyphQuad& q, glm::vec2 origin, const glm::vec4& color, const FontAtlas* atlas);

    const std::vector<UiVertex>& vertices() const { return verts; }
    const std::vector<UiDrawCommand>& commands() const { return cmds; }
    std::size_t quadCount() const { return verts.size() / 4; }

private:
    void useAtlas(const FontAtlas* atlas);
    void pushQuad(const UiVertex (&v)[4]);

    std::vector<UiVertex> verts;
    std::vector<UiDrawCommand> cmds;
};

} // namespace engine
