// Fonts: TrueType metrics through stb_truetype and the baking of per-size glyph atlases.
#include "engine/ui/font.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/content_folder.hpp"
#include "engine/ui/utf8.hpp"

namespace engine {

namespace {

// Buckets keep the number of atlases small; text between two sizes is drawn slightly scaled down.
constexpr int bucketSizes[] = {10, 12, 14, 16, 18, 20, 22, 24, 28,  32,  36,
                               40, 44, 48, 56, 64, 72, 80, 96, 112, 128, 160};

// Loads TrueType faces, measures text with them and bakes their glyphs into bitmaps. One fixed
// code point list ties it together: it sets the order of the glyphs in each atlas, and bakedIndex
// turns a code point into a position in it for measuring and drawing alike. Atlases are baked on
// demand per size bucket and dropped when another font is loaded into the same object. FontLibrary
// loads its two faces on the first request and lets one stand in for the other.
std::vector<std::uint32_t> makeCodepoints() {
    std::vector<std::uint32_t> cps;
    for (std::uint32_t c = 32; c < 127; ++c) cps.push_back(c);
    for (std::uint32_t c = 160; c < 256; ++c) cps.push_back(c);
    // Ellipsis, bullet, euro, arrows (the four diagonals too, for pointing the way) and triangles for
    // on-screen controls.
    for (std::uint32_t c : {0x2026u, 0x2022u, 0x20ACu, 0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2196u, 0x2197u,
                            0x2198u, 0x2199u, 0x25B2u, 0x25B6u, 0x25BCu, 0x25C0u, 0x2713u})
        cps.push_back(c);
    return cps;
}

} // namespace

const std::vector<std::uint32_t>& Font::bakedCodepoints() {
    static const std::vector<std::uint32_t> cps = makeCodepoints();
    return cps;
}

// Mirrors the order built by makeCodepoints, so the two must change together. ASCII fills 0 to 94,
// Latin-1 fills 95 to 190 and the symbols follow from 191: 'A' (65) gives 33 and 233 gives 168.
// Only the symbols need a search.
std::size_t Font::bakedIndex(std::uint32_t codepoint) {
    if (codepoint >= 32 && codepoint < 127) return codepoint - 32;
    if (codepoint >= 160 && codepoint < 256) return 95 + (codepoint - 160);
    const auto& cps = bakedCodepoints();
    for (std::size_t i = 95 + 96; i < cps.size(); ++i)
        if (cps[i] == codepoint) return i;
    return '?' - 32;
}

const AtlasGlyph& FontAtlas::glyph(std::uint32_t codepoint) const {
    return glyphs[Font::bakedIndex(codepoint)];
}

bool Font::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return loadMemory(std::move(bytes));
}

bool Font::loadMemory(std::vector<unsigned char> ttf) {
    ready = false;
    atlases.clear();
    // stb_truetype keeps a pointer into these bytes instead of a copy, so they must be in their
    // final place before stbtt_InitFont and stay unchanged while the font is in use.
    data = std::move(ttf);
    if (data.empty()) return false;
    int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) return false;
    stbtt_GetFontVMetrics(&info, &ascentUnits, &descentUnits, &lineGapUnits);
    ready = true;
    return true;
}

// What a code point is drawn as: the same glyph as in the atlas, so that measuring matches drawing.
std::uint32_t Font::displayed(std::uint32_t codepoint) const {
    return bakedCodepoints()[bakedIndex(codepoint)];
}

float Font::advance(std::uint32_t codepoint, float pixelSize) const {
    if (!ready) return 0.0f;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(displayed(codepoint)), &adv, &lsb);
    return adv * scale(pixelSize);
}

float Font::kerning(std::uint32_t left, std::uint32_t right, float pixelSize) const {
    if (!ready) return 0.0f;
    return stbtt_GetCodepointKernAdvance(&info, static_cast<int>(displayed(left)),
                                         static_cast<int>(displayed(right))) *
           scale(pixelSize);
}

float Font::measureLine(std::string_view text, float pixelSize) const {
    float width = 0.0f;
    // Zero means there is no previous character, so the first one gets no kerning.
    std::uint32_t prev = 0;
    for (std::size_t i = 0; i < text.size();) {
        // decode moves i past the character it read; the loop has no other step.
        std::uint32_t cp = utf8::decode(text, i);
        if (prev) width += kerning(prev, cp, pixelSize);
        width += advance(cp, pixelSize);
        prev = cp;
    }
    return width;
}

// Rounds up to the next bucket: 17 gives 18. The small tolerance keeps a size such as 16.005 in
// bucket 16, and sizes above the largest bucket get 160.
int Font::bucketFor(float pixelSize) {
    for (int b : bucketSizes)
        if (pixelSize <= static_cast<float>(b) + 0.01f) return b;
    return bucketSizes[std::size(bucketSizes) - 1];
}

const FontAtlas& Font::atlasFor(float pixelSize) {
    int bucket = bucketFor(pixelSize);
    for (auto& a : atlases)
        if (a->pixelSize == bucket) return *a;
    // Atlases are held by pointer, so references handed out earlier survive growth of the vector;
    // they end at the next loadMemory.
    atlases.push_back(bake(bucket));
    return *atlases.back();
}

std::unique_ptr<FontAtlas> Font::bake(int pixelSize) const {
    auto atlas = std::make_unique<FontAtlas>();
    atlas->pixelSize = pixelSize;
    const auto& cps = bakedCodepoints();
    atlas->glyphs.resize(cps.size());
    if (!ready) return atlas;
    std::vector<int> codepoints(cps.begin(), cps.end());
    std::vector<stbtt_packedchar> packed(cps.size());
    // Grow the square until every glyph fits.
    for (int side = 128; side <= 4096; side *= 2) {
        atlas->width = side;
        atlas->height = side;
        atlas->pixels.assign(static_cast<std::size_t>(side) * side, 0);
        stbtt_pack_context pc;
        if (!stbtt_PackBegin(&pc, atlas->pixels.data(), side, side, 0, 1, nullptr)) break;
        stbtt_pack_range range{};
        // STBTT_POINT_SIZE makes the packer map the em square to the pixel size, the same rule
        // scale() uses, so baked glyphs and measured advances agree.
        range.font_size = STBTT_POINT_SIZE(static_cast<float>(pixelSize));
        range.array_of_unicode_codepoints = codepoints.data();
        range.num_chars = static_cast<int>(codepoints.size());
        range.chardata_for_range = packed.data();
        // Returns 0 when some glyph did not fit; the next round then starts over with a cleared
        // bitmap of twice the side.
        int ok = stbtt_PackFontRanges(&pc, data.data(), 0, &range, 1);
        stbtt_PackEnd(&pc);
        if (ok) break;
    }
    float iw = 1.0f / atlas->width, ih = 1.0f / atlas->height;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        const stbtt_packedchar& p = packed[i];
        // Texel positions become texture fractions: x0 = 32 in an atlas 128 wide gives u0 = 0.25.
        atlas->glyphs[i] = {p.xoff, p.yoff, p.xoff2, p.yoff2, p.x0 * iw, p.y0 * ih, p.x1 * iw, p.y1 * ih};
    }
    return atlas;
}

void FontLibrary::loadAll() {
    // Set before loading, so missing files are not looked for again on every call.
    tried = true;
    // An install carries its own copies in the content folder, so it runs where the fonts are not installed.
    for (Font* font : {&regular, &boldFace}) {
        const std::string file = std::filesystem::path(font == &regular ? regularPath : boldPath).filename();
        if (!contentFolder().empty() && font->loadFile(contentFile("fonts/" + file))) continue;
        font->loadFile(font == &regular ? regularPath : boldPath);
    }
}

// With neither face loaded this still returns a valid Font, whose advances and line height are 0.
Font& FontLibrary::face(bool bold) {
    if (!tried) loadAll();
    if (bold && boldFace.loaded()) return boldFace;
    if (regular.loaded()) return regular;
    return boldFace;
}

bool FontLibrary::available() {
    if (!tried) loadAll();
    return regular.loaded() || boldFace.loaded();
}

} // namespace engine
