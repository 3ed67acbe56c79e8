// Sliders: clamped values, change listeners, the drawn fill and dragging.
#include "ui_fixture.hpp"

using namespace uitest;

namespace {

// Puts one slider 400 wide at the bottom left of the canvas and records every value its change
// listener reports. The tests set values directly, read the vertices of the built draw list, or
// drag with fake mouse events followed by a frame.
struct Sliders : UiFixture {
    Slider* slider = nullptr;
    std::vector<float> heard;
    void SetUp() override {
        slider = &makeSlider(root(), rectAt(AnchorPreset::BottomLeft, {100, 100}, {400, 20}));
        slider->onValueChanged.addListener([this](float v) { heard.push_back(v); });
    }
};

} // namespace

TEST_F(Sliders, ValuesAreClampedAndOnlyChangesAreHeard) {
    struct Case {
        float set, expected;
    };
    const Case cases[] = {{0.25f, 0.25f}, {0.25f, 0.25f}, {1.7f, 1.0f}, {-3.0f, 0.0f}};
    for (const Case& c : cases) {
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected);
    }
    // Four calls give three notices: the repeated 0.25 changes nothing, while 1.7 and -3 are
    // reported as the clamped 1 and 0.
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.0f, 0.0f}));
    slider->minValue = 10;
    slider->maxValue = 20;
    slider->setValue(15);
    // (15 - 10) / (20 - 10) = 0.5.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
}

TEST_F(Sliders, FillCoversTheValuesShareOfTheBar) {
    slider->interactable = false; // a progress bar: drawn in its normal colours
    slider->setValue(0.5f);
    ui.buildDrawList();
    const auto& v = ui.drawList().vertices();
    ASSERT_EQ(ui.drawList().quadCount(), 2u); // track and fill
    // Each quad has four vertices, so index 4 starts the fill; it runs from 100 to 100 + 0.5 * 400
    // = 300.
    EXPECT_FLOAT_EQ(v[4].x, 100.0f);
    EXPECT_FLOAT_EQ(v[5].x, 300.0f);
    EXPECT_EQ(v[4].b, v[4].a) << "fill keeps its colour when not interactable";
}

TEST_F(Sliders, DraggingSetsTheValueOnlyWhenInteractable) {
    mouse(true, {200, 110});
    frame();
    // (200 - 100) / 400 = 0.25, and the drag to x = 400 gives 0.75.
    EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
    mouseMove({400, 300}); // dragging keeps following even off the bar
    frame();
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
    mouse(false, {400, 300});
    frame();
    slider->interactable = false;
    mouse(true, {500, 110});
    frame();
    EXPECT_NEAR(slider->value(), 0.75f, 0.01f);
}
