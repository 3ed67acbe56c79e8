// Text layout: breaks lines at spaces, aligns them in the rectangle, and emits glyph quads.
#include "engine/ui/text_layout.hpp"

#include <cmath>

#include "engine/ui/utf8.hpp"

namespace engine {

// Splits text into byte ranges with widths, which measureText reduces to a size and layoutText
// turns into glyph quads and caret stops. Both rely on the same breaking, so measured and drawn
// lines agree when given the same size and width. Coordinates are pixels with y up from the
// rectangle's bottom-left, and kerning is applied only between neighbours on one line.
void breakLines(const Font& font, std::string_view text, float pixelSize, float maxWidth,
                std::vector<TextMesh::Line>& lines) {
    lines.clear();
    std::uint32_t lineStart = 0;
    float width = 0.0f;
    std::uint32_t prev = 0;
    std::size_t lastSpace = std::string_view::npos;
    float widthAtSpace = 0.0f;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t start = i;
        std::uint32_t cp = utf8::decode(text, i);
        if (cp == '\n') {
            // The break belongs to neither line, and one at the end of the text leaves an empty
            // last line.
            lines.push_back({lineStart, static_cast<std::uint32_t>(start), width});
            lineStart = static_cast<std::uint32_t>(i);
            width = 0.0f;
            prev = 0;
            lastSpace = std::string_view::npos;
            continue;
        }
        float w = font.advance(cp, pixelSize) + (prev ? font.kerning(prev, cp, pixelSize) : 0.0f);
        // A space never forces a break, so trailing spaces may hang past the edge. Requiring a
        // character already on the line keeps one that is wider than maxWidth from producing empty
        // lines.
        if (maxWidth > 0.0f && cp != ' ' && width + w > maxWidth && start > lineStart) {
            if (lastSpace != std::string_view::npos) {
                // Break at the last space; the word begun after it moves down.
                lines.push_back({lineStart, static_cast<std::uint32_t>(lastSpace), widthAtSpace});
                lineStart = static_cast<std::uint32_t>(lastSpace + 1);
                // The part of the word already scanned is measured again for the new line. With
                // 10-pixel characters, no kerning and a limit of 45, "ab cde" overflows at "d":
                // "ab" is stored with width 20 and the new line starts at 10 for "c".
                width = font.measureLine(text.substr(lineStart, start - lineStart), pixelSize);
            } else {
                // A word wider than the line breaks where it must.
                lines.push_back({lineStart, static_cast<std::uint32_t>(start), width});
                lineStart = static_cast<std::uint32_t>(start);
                width = 0.0f;
                prev = 0;
            }
            lastSpace = std::string_view::npos;
            // The first character on a new line must not be kerned against one left on the line
            // above.
            w = font.advance(cp, pixelSize) + (prev && width > 0 ? font.kerning(prev, cp, pixelSize) : 0.0f);
        }
        if (cp == ' ') {
            lastSpace = start;
            // Taken before the space is added, so a line broken here does not count it when
            // aligned.
            widthAtSpace = width;
        }
        width += w;
        prev = cp;
    }
    // Runs for empty text too, so there is at least one line, and an empty input field still gets
    // a caret stop.
    lines.push_back({lineStart, static_cast<std::uint32_t>(text.size()), width});
}

glm::vec2 measureText(const Font& font, std::string_view text, float pixelSize, float wrapWidth,
                      float lineSpacing) {
    thread_local std::vector<TextMesh::Line> lines;
    breakLines(font, text, pixelSize, wrapWidth, lines);
    float w = 0.0f;
    for (auto& l : lines) w = std::max(w, l.width);
    return {w, font.lineHeight(pixelSize) * lineSpacing * static_cast<float>(lines.size())};
}

void layoutText(Font& font, std::string_view text, const TextLayoutSettings& s, TextMesh& out) {
    out.quads.clear();
    out.carets.clear();
    out.atlas = nullptr;
    out.width = out.height = 0.0f;
    // The null atlas tells callers that there is no layout to use.
    if (!font.loaded() || s.pixelSize <= 0.0f) return;
    const FontAtlas& atlas = font.atlasFor(s.pixelSize);
    out.atlas = &atlas;
    const float px = s.pixelSize;
    breakLines(font, text, px, s.wrap ? s.width : 0.0f, out.lines);
    out.lineHeight = font.lineHeight(px) * s.lineSpacing;
    out.ascent = font.ascent(px);
    out.height = out.lineHeight * static_cast<float>(out.lines.size());
    for (auto& l : out.lines) out.width = std::max(out.width, l.width);

    // Relies on the anchors being numbered left, centre, right within upper, middle, lower: 4
    // gives column 1 and row 1, the centre.
    int column = static_cast<int>(s.alignment) % 3;
    int row = static_cast<int>(s.alignment) / 3;
    // The y of the block's top edge: for a height of 100 and a block of 40, it is 100, 70 or 40.
    float top = row == 0 ? s.height : row == 1 ? (s.height + out.height) * 0.5f : out.height;
    const float glyphScale = px / static_cast<float>(atlas.pixelSize);

    for (std::size_t li = 0; li < out.lines.size(); ++li) {
        const auto& line = out.lines[li];
        // Whole pixels keep glyphs crisp when the atlas size matches the text size.
        float baseline = std::round(top - out.ascent - out.lineHeight * static_cast<float>(li));
        float pen = column == 0 ? 0.0f : column == 1 ? (s.width - line.width) * 0.5f : s.width - line.width;
        pen = std::round(pen);
        std::uint32_t prev = 0;
        std::size_t i = line.begin;
        while (i < line.end) {
            std::size_t start = i;
            std::uint32_t cp = utf8::decode(text, i);
            if (prev) pen += font.kerning(prev, cp, px);
            out.carets.push_back({static_cast<std::uint32_t>(start), pen, baseline});
            const AtlasGlyph& g = atlas.glyph(cp);
            // A glyph without width, such as a blank, gets no quad but still has a caret stop and
            // moves the pen.
            if (g.x1 > g.x0) {
                out.quads.push_back({pen + g.x0 * glyphScale, baseline - g.y1 * glyphScale,
                                     pen + g.x1 * glyphScale, baseline - g.y0 * glyphScale, g.u0, g.v1, g.u1,
                                     g.v0});
            }
            pen += font.advance(cp, px);
            prev = cp;
        }
        // Closes the line with a stop after its last character; for an empty line it is the only
        // one.
        out.carets.push_back({line.end, pen, baseline});
    }
}

} // namespace engine
