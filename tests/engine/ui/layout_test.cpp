// Anchored layout, canvas scaling at two window sizes, screen-point pinning and group opacity.
#include "ui_fixture.hpp"

#include "engine/ui/canvas_group.hpp"

using namespace uitest;

namespace {

// Builds panels under a canvas and checks the pixel rectangles, scale factors and vertices that
// come out. rectOf() runs a layout pass before reading, so a change to the screen, canvas or
// anchors shows in the next rectangle. Tests of opacity and visibility rebuild the draw list
// instead and count its quads or read vertex alpha. Rectangles start at the bottom left, with y
// growing upwards.
struct Layout : UiFixture {
    UiRectF rectOf(Component& c) {
        ui.layout();
        return c.getComponent<UiRect>()->rect();
    }
};

void expectRect(const UiRectF& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

} // namespace

TEST_F(Layout, PresetsAtReferenceSize) {
    struct Case {
        AnchorPreset preset;
        glm::vec2 pos, size;
        UiRectF expected;
    };
    // Sizes are absolute on a fixed axis but added to the parent's size on a stretched one.
    // StretchBottom with -40 gives 1280 - 40 = 1240 wide, centred at x 20, while its height is
    // simply 60. TopLeft hangs from the top: 720 - 20 - 50 puts its bottom at 650.
    const Case cases[] = {
        {AnchorPreset::TopLeft, {10, -20}, {100, 50}, {10, 720 - 20 - 50, 100, 50}},
        {AnchorPreset::Center, {0, 0}, {100, 50}, {590, 335, 100, 50}},
        {AnchorPreset::BottomRight, {-10, 10}, {100, 50}, {1280 - 110, 10, 100, 50}},
        {AnchorPreset::Top, {0, 0}, {200, 40}, {540, 680, 200, 40}},
        {AnchorPreset::StretchBottom, {0, 5}, {-40, 60}, {20, 5, 1240, 60}},
        {AnchorPreset::StretchLeft, {0, 0}, {80, -20}, {0, 10, 80, 700}},
        {AnchorPreset::Stretch, {0, 0}, {-20, -20}, {10, 10, 1260, 700}},
    };
    for (const Case& c : cases) {
        Panel& p = makePanel(root(), rectAt(c.preset, c.pos, c.size), colors::white);
        SCOPED_TRACE(static_cast<int>(c.preset));
        expectRect(rectOf(p), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
}

TEST_F(Layout, ScalesWithTheWindowByMatchingWidthOrHeight) {
    Panel& corner = makePanel(root(), rectAt(AnchorPreset::TopRight, {-10, -10}, {100, 40}), colors::white);
    Panel& inner =
        makePanel(corner.object(), rectAt(AnchorPreset::BottomLeft, {5, 5}, {20, 10}), colors::white);

    // Twice the reference size: everything doubles, whatever the match.
    screen = {2560, 1440, 1.0f};
    expectRect(rectOf(corner), 2560 - 20 - 200, 1440 - 20 - 80, 200, 80);
    // Offsets in a nested panel scale too: the corner panel starts at 2560 - 220 = 2340, and 5
    // units at scale 2 add 10.
    expectRect(rectOf(inner), 2560 - 220 + 10, 1440 - 100 + 10, 40, 20);

    // A narrow window: match width shrinks the UI to the width, match height keeps the height's scale.
    screen = {640, 720, 1.0f};
    canvas->scaling = CanvasScaling::MatchWidthOrHeight;
    // The width ratio is 640 / 1280 = 0.5 and the height ratio 720 / 720 = 1; a match of 0 takes
    // the first and 1 the second.
    canvas->matchWidthOrHeight = 0.0f;
    expectRect(rectOf(corner), 640 - 5 - 50, 720 - 5 - 20, 50, 20);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    canvas->matchWidthOrHeight = 1.0f;
    expectRect(rectOf(corner), 640 - 10 - 100, 720 - 10 - 40, 100, 40);
    canvas->matchWidthOrHeight = 0.5f;
    // Called only for its layout pass, which brings the scale factor up to date.
    rectOf(corner);
    // The square root of 0.5 times 1 is about 0.707, where a plain average would give 0.75.
    EXPECT_NEAR(canvas->scaleFactor(), std::sqrt(0.5f), 1e-5f); // the geometric middle
}

TEST_F(Layout, ExpandFitsTheReferenceRectangleOnAnyShapeOfWindow) {
    Panel& top = makePanel(root(), rectAt(AnchorPreset::Top, {0, -10}, {100, 300}), colors::white);
    Panel& bottom = makePanel(root(), rectAt(AnchorPreset::Bottom, {0, 10}, {100, 300}), colors::white);
    // The smaller ratio wins. At 2400x800 the ratios are 1.875 and 1.111, so height decides; at
    // 800x600 they are 0.625 and 0.833, so width does.
    const struct {
        int w, h;
        float scale;
    } windows[] = {{2400, 800, 800.0f / 720.0f}, {800, 600, 800.0f / 1280.0f}, {1920, 1080, 1.5f}};
    for (const auto& win : windows) {
        screen = {win.w, win.h, 1.0f};
        rectOf(top);
        EXPECT_NEAR(canvas->scaleFactor(), win.scale, 1e-5f) << win.w << "x" << win.h;
        // Two 300-unit columns from the top and bottom edges keep their 100-unit gap: at 2400x800 the
        // blend of width and height would have run them into each other.
        EXPECT_GT(rectOf(top).y, rectOf(bottom).y + rectOf(bottom).height) << win.w << "x" << win.h;
    }
}

TEST_F(Layout, StretchedOffsetsAndParentRects) {
    Panel& bar = makePanel(root(), stretch(), colors::white);
    UiRect& r = *bar.getComponent<UiRect>();
    r.setAnchors({0, 0}, {1, 0});
    // Offsets are measured from the anchors. Here x runs from 0 + 20 to 1280 - 20, 1240 wide, and
    // y from 10 to 70, as both vertical anchors lie on the bottom edge.
    r.setOffsets({20, 10}, {-20, 70});
    expectRect(rectOf(bar), 20, 10, 1240, 60);
    EXPECT_EQ(r.offsetMin(), glm::vec2(20, 10));
    EXPECT_EQ(r.offsetMax(), glm::vec2(-20, 70));
}

TEST_F(Layout, ScreenPointPinsThePivotWhereverTheParentIs) {
    Object& panel =
        makePanel(root(), rectAt(AnchorPreset::BottomLeft, {300, 300}, {400, 300}), colors::clear).object();
    Panel& tag = makePanel(panel, rectAt(AnchorPreset::Center, {0, 0}, {120, 30}), colors::white);
    // The pivot is the tag's centre, so half its size is taken off: 640 - 60 and 500 - 15. The
    // parent's position plays no part until the point is cleared, when the tag returns to the
    // parent's centre at 500, 450.
    placeAtScreenPoint(tag.object(), {640, 500});
    expectRect(rectOf(tag), 640 - 60, 500 - 15, 120, 30);
    tag.getComponent<UiRect>()->clearScreenPoint();
    expectRect(rectOf(tag), 300 + 200 - 60, 300 + 150 - 15, 120, 30);
}

TEST_F(Layout, GroupAlphaMultipliesDownTheTree) {
    Panel& outer = makePanel(root(), stretch(), {1, 1, 1, 1});
    CanvasGroup& g1 = outer.object().addComponent<CanvasGroup>();
    Panel& mid = makePanel(outer.object(), stretch(), {1, 1, 1, 1});
    CanvasGroup& g2 = mid.object().addComponent<CanvasGroup>();
    makePanel(mid.object(), stretch(), {1, 1, 1, 0.5f});
    g1.alpha = 0.5f;
    g2.alpha = 0.5f;
    ui.buildDrawList();
    const auto& v = ui.drawList().vertices();
    // Three panels of four vertices each, parents before children, so indices 0, 4 and 8 are the
    // first corners of outer, mid and the innermost panel.
    ASSERT_EQ(v.size(), 12u);
    EXPECT_NEAR(v[0].a, 128, 1); // 0.5
    EXPECT_NEAR(v[4].a, 64, 1);  // 0.25
    // Both groups and the panel's own alpha multiply: 0.5 x 0.5 x 0.5 x 255 is about 32.
    EXPECT_NEAR(v[8].a, 32, 1);  // 0.125
    EXPECT_NEAR(v[8].r, 32, 1);  // premultiplied

    g2.setEnabled(false); // a disabled group does nothing
    ui.buildDrawList();
    // Without the second group 0.5 x 0.5 remains, about 64 of 255.
    EXPECT_NEAR(ui.drawList().vertices()[8].a, 64, 1);

    g1.alpha = 0.0f; // invisible: nothing drawn at all
    ui.buildDrawList();
    EXPECT_EQ(ui.drawList().quadCount(), 0u);
}

TEST_F(Layout, HiddenObjectsAndCanvasesAreNotDrawn) {
    Panel& a = makePanel(root(), stretch(), colors::white);
    makePanel(a.object(), stretch(), colors::white);
    ui.buildDrawList();
    EXPECT_EQ(ui.drawList().quadCount(), 2u);
    a.object().setActive(false);
    ui.buildDrawList();
    EXPECT_EQ(ui.drawList().quadCount(), 0u);
    // Shown again first, so that the next empty list is due to the canvas alone.
    a.object().setActive(true);
    canvas->object().setActive(false);
    ui.buildDrawList();
    EXPECT_EQ(ui.drawList().quadCount(), 0u);
}

TEST(LateUiSystem, FindsCanvasesMadeBeforeIt) {
    Runtime rt;
    rt.sceneList().add(0, "Early", [](Scene& s) {
        Canvas& c = makeCanvas(s);
        makePanel(c.object(), stretch(), colors::white);
    });
    rt.loadSceneImmediately(0);
    // The canvas already exists by now, so the system has to find it by looking rather than by
    // being told of its creation.
    UiSystem ui(rt);
    ui.buildDrawList();
    EXPECT_EQ(ui.drawList().quadCount(), 1u);
    // Removes the scene's objects while the UI system is still alive; as the later local, it is
    // destroyed before the runtime.
    rt.unloadScenes();
}
