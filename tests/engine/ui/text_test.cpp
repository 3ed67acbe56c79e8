// Text: measuring, line breaking, alignment inside the rectangle, and rebuilding only on change.
#include <gtest/gtest.h>

#include "engine/ui/font.hpp"
#include "engine/ui/text_layout.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

// Checks text from the bottom up: measuring a line, breaking it to a width, placing the block in a
// rectangle, sharing glyph atlases between sizes, and last the text component that keeps its mesh
// between frames. The first tests call the font and layout functions directly and need no runtime,
// while the component tests run on the UI fixture and count the quads in the draw list. Both
// groups skip themselves when the fonts are not installed.
struct Fonts : ::testing::Test {
    FontLibrary fonts;
    Font* font = nullptr;
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so no test sees a null font.
        if (!fonts.available()) GTEST_SKIP() << "DejaVu fonts not installed";
        font = &fonts.face(false);
    }
    float minX(const TextMesh& m) {
        // The start value lies beyond any real coordinate, so the first quad replaces it; a mesh
        // with no quads returns it unchanged.
        float x = 1e9f;
        for (auto& q : m.quads) x = std::min(x, q.x0);
        return x;
    }
    float maxX(const TextMesh& m) {
        float x = -1e9f;
        for (auto& q : m.quads) x = std::max(x, q.x1);
        return x;
    }
    float maxY(const TextMesh& m) {
        float y = -1e9f;
        for (auto& q : m.quads) y = std::max(y, q.y1);
        return y;
    }
};

} // namespace

TEST_F(Fonts, MeasuringScalesWithSizeAndWeight) {
    float w20 = font->measureLine("Selected", 20);
    float w40 = font->measureLine("Selected", 40);
    EXPECT_GT(w20, 40.0f);
    EXPECT_NEAR(w40, 2 * w20, 0.5f);
    EXPECT_GT(fonts.face(true).measureLine("Selected", 20), w20);
    EXPECT_FLOAT_EQ(font->measureLine("", 20), 0.0f);
    glm::vec2 two = measureText(*font, "a\nb", 20);
    EXPECT_NEAR(two.y, 2 * font->lineHeight(20), 1e-3f);
}

TEST_F(Fonts, WrapsAtSpacesToFitTheWidth) {
    std::vector<TextMesh::Line> lines;
    const char* text = "Joined Room with players.";
    float full = font->measureLine(text, 20);
    // A width of 0 means no limit, so the text stays on one line.
    breakLines(*font, text, 20, 0, lines);
    EXPECT_EQ(lines.size(), 1u);
    breakLines(*font, text, 20, full * 0.6f, lines);
    ASSERT_GE(lines.size(), 2u);
    for (auto& l : lines) EXPECT_LE(l.width, full * 0.6f + 0.01f);
    // begin and end are offsets into the text; the second line starts at the word itself, so the
    // space at the break belongs to neither its start nor its width.
    EXPECT_EQ(std::string(text + lines[1].begin, lines[1].end - lines[1].begin).front(), 'w')
        << "breaks before a word";
    // A word longer than the line breaks inside it rather than overflowing.
    breakLines(*font, "Creattion", 20, 30, lines);
    EXPECT_GT(lines.size(), 1u);
}

TEST_F(Fonts, AlignmentPlacesTheBlockInTheRectangle) {
    TextLayoutSettings s;
    s.pixelSize = 24;
    s.width = 400;
    s.height = 100;
    TextMesh left, centre, right, lower;
    s.alignment = TextAnchor::MiddleLeft;
    layoutText(*font, "1st", s, left);
    s.alignment = TextAnchor::MiddleCenter;
    layoutText(*font, "1st", s, centre);
    s.alignment = TextAnchor::MiddleRight;
    layoutText(*font, "1st", s, right);
    s.alignment = TextAnchor::LowerCenter;
    layoutText(*font, "1st", s, lower);
    ASSERT_EQ(left.quads.size(), 3u);
    float w = font->measureLine("1st", 24);
    EXPECT_LT(minX(left), 4.0f);
    // Centring shifts the block by half of the free width, (400 - w) / 2, compared with the
    // left-aligned one.
    EXPECT_NEAR(minX(centre) - minX(left), (400 - w) / 2, 1.0f);
    EXPECT_NEAR(maxX(right), 400, 4.0f);
    // y grows upwards here, so the lower block has the smaller top edge.
    EXPECT_LT(maxY(lower), maxY(centre));
    EXPECT_LE(maxY(centre), 100);
}

TEST_F(Fonts, AtlasesAreSharedPerSizeBucket) {
    font->atlasFor(20);
    // 19.5 falls into the same bucket as 20, so no second atlas is made; 64 needs its own.
    font->atlasFor(19.5f);
    EXPECT_EQ(font->atlasCount(), 1u);
    font->atlasFor(64);
    EXPECT_EQ(font->atlasCount(), 2u);
    const FontAtlas& a = font->atlasFor(20);
    EXPECT_EQ(a.pixelSize, 20);
    const AtlasGlyph& g = a.glyph('A');
    EXPECT_GT(g.x1, g.x0);
    // Comparing addresses shows that both lookups return the very same glyph entry.
    EXPECT_EQ(&a.glyph(0x4E2D), &a.glyph('?')) << "glyphs outside the atlas fall back to '?'";
}

namespace {
struct TextComponent : uitest::UiFixture {};
} // namespace

TEST_F(TextComponent, MeshIsRebuiltOnlyWhenSomethingChanged) {
    if (!ui.fonts().available()) GTEST_SKIP() << "DejaVu fonts not installed";
    Text& t = makeText(root(), rectAt(AnchorPreset::Center, {0, 0}, {300, 50}), "57", 30, colors::white);
    ui.buildDrawList();
    // Asked with the same rectangle and scale as the drawing, so this call should not itself cause
    // a rebuild. The reference is kept and shows later changes too.
    const TextMesh& m = t.mesh(ui.fonts(), t.rect(), canvas->scaleFactor());
    const GlyphQuad* first = m.quads.data();
    ASSERT_EQ(m.quads.size(), 2u);
    float x0 = first->x0;
    ui.buildDrawList();
    // The same buffer and the same first coordinate after a second build show the quads were left
    // in place.
    EXPECT_EQ(m.quads.data(), first);
    EXPECT_EQ(m.quads[0].x0, x0);
    t.text = "100";
    ui.buildDrawList();
    EXPECT_EQ(m.quads.size(), 3u);
    // Moving the rectangle moves the quads at draw time without a rebuild.
    t.getComponent<UiRect>()->anchoredPosition = {100, 0};
    ui.buildDrawList();
    EXPECT_EQ(ui.drawList().quadCount(), 3u);
}

TEST_F(TextComponent, ColourAboveOneActsAsOneAndDisabledTextIsNotDrawn) {
    if (!ui.fonts().available()) GTEST_SKIP() << "DejaVu fonts not installed";
    // Colour parts count from 0 to 1, so 255 and 186 both saturate and reach the vertex as 255.
    Text& t = makeText(root(), stretch(), "Selected", 24, {0, 255, 0, 186});
    ui.buildDrawList();
    ASSERT_GT(ui.drawList().quadCount(), 0u);
    const UiVertex& v = ui.drawList().vertices()[0];
    EXPECT_EQ(v.r, 0);
    EXPECT_EQ(v.g, 255);
    EXPECT_EQ(v.a, 255);
    t.setEnabled(false);
    ui.buildDrawList();
    EXPECT_EQ(ui.drawList().quadCount(), 0u);
}
