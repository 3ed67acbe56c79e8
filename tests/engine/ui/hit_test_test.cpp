// Hit-testing: topmost wins; hidden, non-interactable and pass-through groups; canvas sort order.
#include "ui_fixture.hpp"

using namespace uitest;

namespace {

struct HitTest : UiFixture {
    int clicksA = 0, clicksB = 0;
    Button* a = nullptr; // underneath
    Button* b = nullptr; // on top, overlapping a's right half
    void SetUp() override {
        a = &makeButton(root(), rectAt(AnchorPreset::BottomLeft, {100, 100}, {200, 100}), "A",
                        [this] { ++clicksA; });
        b = &makeButton(root(), rectAt(AnchorPreset::BottomLeft, {200, 100}, {200, 100}), "B",
                        [this] { ++clicksB; });
    }
    const glm::vec2 overlap{250, 150};
};

} // namespace

TEST_F(HitTest, TopmostWinsAndLabelsPassToTheirButton) {
    EXPECT_EQ(ui.raycast(overlap), b);
    EXPECT_EQ(ui.raycast({150, 150}), a);
    EXPECT_EQ(ui.raycast({50, 50}), nullptr);
    click(overlap);
    EXPECT_EQ(clicksB, 1);
    EXPECT_EQ(clicksA, 0);
}

TEST_F(HitTest, HiddenWidgetsAreSkipped) {
    b->object().setActive(false);
    EXPECT_EQ(ui.raycast(overlap), a);
    b->object().setActive(true);
    b->setEnabled(false); // a disabled button leaves its panel, which still blocks
    bool blocked = false;
    EXPECT_EQ(ui.raycast(overlap, &blocked), nullptr);
    EXPECT_TRUE(blocked);
}

TEST_F(HitTest, NonInteractableTopButtonTakesNoClickAndStillCovers) {
    b->interactable = false;
    click(overlap);
    EXPECT_EQ(clicksB, 0);
    EXPECT_EQ(clicksA, 0); // a greyed button is still in front of what it covers
    click({150, 150});
    EXPECT_EQ(clicksA, 1);
}

TEST_F(HitTest, GroupsThatDoNotBlockRaycastsLetPointersThrough) {
    CanvasGroup& g = b->object().addComponent<CanvasGroup>();
    g.blocksRaycasts = false;
    EXPECT_EQ(ui.raycast(overlap), a);
    click(overlap);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);

    // A non-interactable group still covers, but nothing under it reacts.
    g.blocksRaycasts = true;
    g.interactable = false;
    click(overlap);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
    EXPECT_FALSE(b->isInteractable());
}

TEST_F(HitTest, AModalPanelCoversTheButtonsBehindIt) {
    Panel& modal = makePanel(root(), stretch(), {0, 0, 0, 0.6f});
    click(overlap);
    EXPECT_EQ(clicksB, 0);
    modal.raycastTarget = false;
    click(overlap);
    EXPECT_EQ(clicksB, 1);
}

TEST_F(HitTest, HigherSortOrderCanvasIsOnTop) {
    Canvas& front = makeCanvas(*scene, "Front", 5);
    int frontClicks = 0;
    makeButton(front.object(), rectAt(AnchorPreset::BottomLeft, {0, 0}, {1280, 720}), "F",
               [&] { ++frontClicks; });
    // Created later but sorted below the first canvas: it cannot cover it.
    Canvas& back = makeCanvas(*scene, "Back", -1);
    makePanel(back.object(), stretch(), colors::white);
    click(overlap);
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(clicksB, 0);
    front.object().setActive(false);
    click(overlap);
    EXPECT_EQ(clicksB, 1);
}
