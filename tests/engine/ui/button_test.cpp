// Buttons: click on release inside only, greyed when not interactable, keyboard focus and submit.
#include "ui_fixture.hpp"

using namespace uitest;

namespace {

// Drives one centred button through simulated mouse and keyboard input and counts its clicks.
// SetUp builds the button with a listener that raises the counter. Tests queue input, run a frame
// so the UI handles it, then read the counter, the focus or the tint. The button is 300 by 80
// about the centre of a 1280 by 720 canvas, so it spans x 490 to 790 and y 320 to 400, which puts
// one test point within it and the other well clear.
struct Buttons : UiFixture {
    int clicks = 0;
    Button* button = nullptr;
    const glm::vec2 inside{640, 360};
    const glm::vec2 outside{50, 50};
    void SetUp() override {
        button = &makeButton(root(), rectAt(AnchorPreset::Center, {0, 0}, {300, 80}), "Play",
                             [this] { ++clicks; });
    }
};

} // namespace

TEST_F(Buttons, ClickOnlyWhenPressedAndReleasedInside) {
    struct Case {
        glm::vec2 down, up;
        int clicks;
    };
    const Case cases[] = {
        {inside, inside, 1},
        {inside, outside, 0}, // dragged off before letting go
        {outside, inside, 0}, // pressed elsewhere, released over it
    };
    for (const Case& c : cases) {
        // The button is shared by the cases, so the count starts again for each.
        clicks = 0;
        mouse(true, c.down);
        frame();
        EXPECT_EQ(clicks, 0) << "no click on the press itself";
        mouseMove(c.up);
        mouse(false, c.up);
        frame();
        EXPECT_EQ(clicks, c.clicks);
    }
}

TEST_F(Buttons, PressAndReleaseWithinOneFrameStillClicks) {
    // Both events arrive before the frame runs. Looking only at whether the mouse is down at frame
    // time would miss this click.
    mouse(true, inside);
    mouse(false, inside);
    frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, NotInteractableNoClickAndGreyed) {
    Panel& bg = *button->getComponent<Panel>();
    ui.buildDrawList();
    // The background is drawn first, so vertex 0 is its corner; this is the alpha to compare the
    // greyed one with.
    const std::uint8_t normalAlpha = ui.drawList().vertices()[0].a;

    button->interactable = false;
    click(inside);
    EXPECT_EQ(clicks, 0);
    // A direct press() obeys the flag too, not just the mouse path.
    button->press();
    EXPECT_EQ(clicks, 0);
    ui.buildDrawList();
    EXPECT_EQ(&bg, button->tintTarget());
    EXPECT_LT(ui.drawList().vertices()[0].a, normalAlpha);

    // Switched off between press and release: no click either.
    button->interactable = true;
    mouse(true, inside);
    // This frame lets the press land while the button still reacts, so the flag must be checked
    // again on release.
    frame();
    button->interactable = false;
    mouse(false, inside);
    frame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(Buttons, ListenersRunInOrderAndCanHideTheButton) {
    std::vector<int> order;
    button->onClick.addListener([&] { order.push_back(2); });
    button->onClick.addListener([&] {
        order.push_back(3);
        // The button is hidden from within its own click callback, so dispatch has to survive
        // that.
        button->object().setActive(false);
    });
    click(inside);
    EXPECT_EQ(clicks, 1);
    // The counting listener from SetUp ran before these two but does not write to the list.
    EXPECT_EQ(order, (std::vector<int>{2, 3}));
    click(inside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, HoverAndPressTintTheBackground) {
    mouseMove(inside);
    frame();
    EXPECT_TRUE(button->isHovered());
    mouse(true, inside);
    frame();
    EXPECT_TRUE(button->isPressed());
    // Hovered and pressed both hold here, and the pressed colour wins.
    EXPECT_EQ(button->stateTint(), button->colors.pressedColor);
    mouse(false, inside);
    mouseMove(outside);
    frame();
    EXPECT_FALSE(button->isPressed());
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(button->stateTint(), button->colors.normalColor);
}

TEST_F(Buttons, TabFocusesAndEnterOrSpacePresses) {
    int second = 0;
    Button& other =
        makeButton(root(), rectAt(AnchorPreset::Bottom, {0, 20}, {200, 60}), "Other", [&] { ++second; });
    Button& greyed = makeButton(root(), rectAt(AnchorPreset::Top, {0, -20}, {200, 60}), "Greyed");
    greyed.interactable = false;

    // With nothing focused, Tab takes the first button made.
    tap(SDL_SCANCODE_TAB);
    EXPECT_EQ(ui.focus(), button);
    EXPECT_TRUE(button->focusVisible());
    tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(clicks, 1);
    tap(SDL_SCANCODE_TAB);
    EXPECT_EQ(ui.focus(), &other);
    tap(SDL_SCANCODE_SPACE);
    EXPECT_EQ(second, 0) << "off a menu Space is a driving key";
    canvas->keyNavigation = true; // a menu
    frame();
    tap(SDL_SCANCODE_SPACE);
    EXPECT_EQ(second, 1);
    tap(SDL_SCANCODE_TAB); // skips the greyed one and wraps round
    EXPECT_EQ(ui.focus(), button);
    // With Shift held Tab goes backwards: from the first button it wraps to the end, passes the
    // greyed one and lands on the second.
    key(SDL_SCANCODE_LSHIFT, true);
    tap(SDL_SCANCODE_TAB);
    key(SDL_SCANCODE_LSHIFT, false);
    EXPECT_EQ(ui.focus(), &other);

    other.object().setActive(false); // hiding the focused button drops the focus
    EXPECT_EQ(ui.focus(), nullptr);
    tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(second, 1);
}

TEST_F(Buttons, TheFocusKeepsToWhatABackdropLeavesInSight) {
    Panel& menu = makePanel(root(), stretch(), glm::vec4(0, 0, 0, 0.8f), "Menu");
    Button& resume = makeButton(menu.object(), rectAt(AnchorPreset::Center, {0, 0}, {200, 60}), "Resume");
    // Going round three times shows that focus returns to the sole reachable button and does not
    // slip behind the menu on a later step.
    for (int i = 0; i < 3; ++i) {
        tap(SDL_SCANCODE_TAB);
        EXPECT_EQ(ui.focus(), &resume) << "the button under the menu is out of reach";
    }
    menu.object().setActive(false);
    tap(SDL_SCANCODE_TAB);
    EXPECT_EQ(ui.focus(), button);
}

TEST_F(Buttons, LabelIsTheChildText) {
    ASSERT_NE(button->label(), nullptr);
    EXPECT_EQ(button->label()->text, "Play");
    EXPECT_EQ(button->label()->object().name, "Text");
}
