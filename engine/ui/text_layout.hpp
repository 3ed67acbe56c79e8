// Text layout: line breaking, alignment and glyph quads for one block of text in a rectangle.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/font.hpp"
#include "engine/ui/ui_types.hpp"

namespace engine {

// One glyph's quad in pixels relative to the bottom-left of its rectangle (y up), with atlas coordinates.
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

// Where a caret stands before the code point starting at byte `byte` (or at the end of a line).
struct CaretStop {
    std::uint32_t byte;
    float x;
    float baseline;
};

struct TextLayoutSettings {
    float pixelSize = 14.0f;
    float width = 0.0f; // the rectangle, pixels
    float height = 0.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true; // break lines at spaces to fit the width
    float lineSpacing = 1.0f;
};

struct TextMesh {
    std::vector<GlyphQuad> quads;
    std::vector<CaretStop> carets;
    const FontAtlas* atlas = nullptr;
    float width = 0.0f;  // the widest line
    float height = 0.0f; // all lines
    float lineHeight = 0.0f;
    float ascent = 0.0f;

    struct Line {
        std::uint32_t begin, end;
        float width;
    };
    std::vector<Line> lines; // scratch kept for reuse
};

// Lays text out into `out`, reusing its storage. An unloaded font yields no quads.
void layoutText(Font& font, std::string_view text, const TextLayoutSettings& settings, TextMesh& out);

// The size of the text block in pixels; wrapWidth 0 means no wrapping.
glm::vec2 measureText(const Font& font, std::string_view text, float pixelSize, float wrapWidth = 0.0f,
                      float lineSpacing = 1.0f);

// Splits text into lines (explicit breaks, and at spaces past maxWidth when maxWidth > 0).
void breakLines(const Font& font, std::string_view text, float pixelSize, float maxWidth,
                std::vector<TextMesh::Line>& lines);

} // namespace engine
