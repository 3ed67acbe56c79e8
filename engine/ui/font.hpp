// Fonts: a TrueType face with its metrics, and glyph atlases baked once per pixel-size bucket.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <stb/stb_truetype.h>

namespace engine {

// One glyph of an atlas: its bitmap box relative to the pen on the baseline (pixels of the atlas's own
// size, y down as the font tools give it) and its place in the texture (0..1).
struct AtlasGlyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// An 8-bit coverage bitmap of every glyph the UI draws, at one pixel size.
class FontAtlas {
public:
    int pixelSize = 0;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels; // width * height coverage bytes, top row first

    // The glyph of a code point; code points outside the baked set fall back to '?'.
    const AtlasGlyph& glyph(std::uint32_t codepoint) const;

private:
    friend class Font;
    std::vector<AtlasGlyph> glyphs; // in the order of Font::bakedCodepoints()
};

class Font {
public:
    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // False (and the font stays empty) when the file is missing or not a font.
    bool loadFile(const std::string& path);
    bool loadMemory(std::vector<unsigned char> ttf);
    bool loaded() const { return ready; }

    // Metrics at a pixel size (the em square mapped to that many pixels); y up, descent negative.
    float ascent(float pixelSize) const { return ascentUnits * scale(pixelSize); }
    float descent(float pixelSize) const { return descentUnits * scale(pixelSize); }
    float lineHeight(float pixelSize) const {
        return (ascentUnits - descentUnits + lineGapUnits) * scale(pixelSize);
    }
    // Pen advance of a code point, and the kerning between two, at a pixel size.
    float advance(std::uint32_t codepoint, float pixelSize) const;
    float kerning(std::uint32_t left, std::uint32_t right, float pixelSize) const;
    // Width of one line of UTF-8 text (no line breaks), pen advances plus kerning.
    float measureLine(std::string_view text, float pixelSize) const;

    // The atlas of the size bucket that serves this pixel size, baked on first use.
    const FontAtlas& atlasFor(float pixelSize);
    static int bucketFor(float pixelSize);
    std::size_t atlasCount() const { return atlases.size(); }

    // Code points every atlas carries: printable ASCII, Latin-1, and a few symbols menus use.
    static const std::vector<std::uint32_t>& bakedCodepoints();
    // Index into bakedCodepoints(), or the index of '?' for anything not baked.
    static std::size_t bakedIndex(std::uint32_t codepoint);

private:
    float scale(float pixelSize) const {
        return ready ? stbtt_ScaleForMappingEmToPixels(&info, pixelSize) : 0;
    }
    std::uint32_t displayed(std::uint32_t codepoint) const;
    std::unique_ptr<FontAtlas> bake(int pixelSize) const;

    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    bool ready = false;
    int ascentUnits = 0;
    int descentUnits = 0;
    int lineGapUnits = 0;
    std::vector<std::unique_ptr<FontAtlas>> atlases;
};

// The two faces the UI uses, loaded once from the DejaVu files: the content folder's fonts/ first, then the
// system's.
class FontLibrary {
public:
    static constexpr const char* regularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* boldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Loads lazily; a missing face is reported once through the flag and falls back to the other.
    Font& face(bool bold);
    bool available();

private:
    void loadAll();
    Font regular;
    Font boldFace;
    bool tried = false;
};

} // namespace engine
