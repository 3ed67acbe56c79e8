// Menus by keyboard and gamepad: arrows and the D-pad move a visible focus, A presses, sliders step, and
// keys the UI used are marked taken.
#include "../input/sdl_events.hpp"
#include "ui_fixture.hpp"

using namespace uitest;

namespace {

// Builds a menu of four buttons in a square with a slider below the left column, then drives it
// with fake key, gamepad and mouse events. Each test sends input, runs a frame so that the UI
// system can act on it, and reads back the focus, the press counts, the slider's value or whether
// a key was taken. The canvas's keyNavigation flag decides between menu and HUD behaviour, and
// some tests switch it off midway. A second canvas laid on top shows that only the upper panel is
// navigated while it is active.
struct Menu : UiFixture {
    Button* grid[2][2] = {}; // [row][column], row 0 on top
    int presses[2][2] = {};
    Slider* slider = nullptr;

    // Centres relative to the canvas middle are (-150, 100) and (150, 100) for row 0, and (-150,
    // -20) and (150, -20) for row 1. The slider at (-150, -140) continues the left column with the
    // same spacing of 120, which the tests on moving down rely on.
    Menu() {
        canvas->keyNavigation = true;
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                const glm::vec2 at{-150.0f + 300.0f * static_cast<float>(c),
                                   100.0f - 120.0f * static_cast<float>(r)};
                // r and c are captured by value because the callback runs long after the loops
                // have ended.
                grid[r][c] = &makeButton(root(), rectAt(AnchorPreset::Center, at, {200, 80}), "B",
                                         [this, r, c] { ++presses[r][c]; });
            }
        slider = &makeSlider(root(), rectAt(AnchorPreset::Center, {-150, -140}, {300, 30}), 0.5f, "Volume");
        slider->navigable = true;
        slider->interactable = true;
        frame();
    }
    // Press and release get a frame each, so the UI sees the button go down before it comes up.
    void pad(SDL_GameControllerButton b) {
        send(testev::padButton(0, b, true));
        frame();
        send(testev::padButton(0, b, false));
        frame();
    }
};

} // namespace

TEST_F(Menu, ArrowsWalkTheGridWithAVisibleFocus) {
    EXPECT_EQ(ui.focus(), nullptr);
    tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(ui.focus(), grid[0][0]) << "the first press focuses the menu's first widget";
    EXPECT_TRUE(grid[0][0]->focusVisible());
    tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(ui.focus(), grid[0][1]);
    tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(ui.focus(), grid[1][1]);
    tap(SDL_SCANCODE_DOWN);
    // From (150, -20) the slider's centre is 120 down and 300 to the left, so a widget need not
    // share the column to be reached.
    EXPECT_EQ(ui.focus(), slider) << "the slider below, though it lies to the left";
    tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(ui.focus(), slider) << "nothing further down: the focus stays";
    tap(SDL_SCANCODE_UP);
    // Up goes to the button straight above the slider, not back to grid[1][1], where the focus
    // came from.
    EXPECT_EQ(ui.focus(), grid[1][0]);
    tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(presses[1][0], 1);
}

TEST_F(Menu, GamepadMovesPressesAndStepsTheSlider) {
    pad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(ui.focus(), grid[0][0]) << "A with nothing focused only focuses";
    EXPECT_EQ(presses[0][0], 0);
    pad(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(presses[0][0], 1);
    // Down twice from grid[0][0] passes grid[1][0] and ends on the slider.
    pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    ASSERT_EQ(ui.focus(), slider);
    pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    // One step is 0.1: from 0.5 Right gives 0.6, then Left twice gives 0.4. Keyboard and pad share
    // the same step.
    EXPECT_FLOAT_EQ(slider->value(), 0.6f);
    tap(SDL_SCANCODE_LEFT);
    tap(SDL_SCANCODE_LEFT);
    EXPECT_FLOAT_EQ(slider->value(), 0.4f);
    EXPECT_EQ(ui.focus(), slider) << "Left and Right step a slider instead of leaving it";
}

TEST_F(Menu, ArrowsLeaveScreensThatAreNoMenusAlone) {
    canvas->keyNavigation = false;
    // The key is held instead of tapped, because keyTaken is asked about in the frame that saw the
    // press.
    key(SDL_SCANCODE_DOWN, true);
    frame();
    EXPECT_EQ(ui.focus(), nullptr) << "the arrows drive the car there";
    EXPECT_FALSE(ui.keyTaken(Key::Down));
    EXPECT_FALSE(ui.menuShown());
}

TEST_F(Menu, KeysTheUiUsedAreTaken) {
    InputField& field = makeInputField(root(), rectAt(AnchorPreset::Top, {0, -40}, {300, 50}), "Name");
    frame();
    ui.setFocus(&field);
    key(SDL_SCANCODE_ESCAPE, true);
    frame();
    EXPECT_TRUE(ui.keyTaken(Key::Escape)) << "Escape ended the edit; it is no back press as well";
    EXPECT_EQ(ui.focus(), nullptr);
    key(SDL_SCANCODE_ESCAPE, false);
    frame();
    EXPECT_FALSE(ui.keyTaken(Key::Escape));
    key(SDL_SCANCODE_DOWN, true);
    frame();
    // With no focus left, Down moves it to a first widget, and that counts as using the key.
    EXPECT_TRUE(ui.keyTaken(Key::Down));
}

TEST_F(Menu, APanelOverTheMenuKeepsTheFocusToItself) {
    Canvas& overlay = makeCanvas(*scene, "Overlay", 20);
    overlay.keyNavigation = true;
    overlay.leftRightNavigation = false;
    Button& close = makeButton(overlay.object(), rectAt(AnchorPreset::Top, {0, -60}, {200, 60}), "Close");
    Button& more = makeButton(overlay.object(), rectAt(AnchorPreset::Top, {0, -160}, {200, 60}), "More");
    frame();
    tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(ui.focus(), &close);
    tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(ui.focus(), &more) << "the menu underneath is out of reach";
    tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(ui.focus(), &more);
    key(SDL_SCANCODE_RIGHT, true);
    frame();
    EXPECT_FALSE(ui.keyTaken(Key::Right)) << "Left and Right are the panel's own";
    EXPECT_EQ(ui.focus(), &more);
    key(SDL_SCANCODE_RIGHT, false);
    // Hiding the panel also loses its focus, so the next Down starts afresh at the first widget of
    // the menu.
    overlay.object().setActive(false);
    frame();
    tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(ui.focus(), grid[0][0]) << "with the panel gone the menu navigates again";
}

// Space is the handbrake in a race: it presses a focused widget of a menu, never one of the HUD, and the
// game still gets it; Enter presses either.
TEST_F(Menu, SpacePressesAMenusButtonButNoHudButton) {
    tap(SDL_SCANCODE_DOWN);
    key(SDL_SCANCODE_SPACE, true);
    frame();
    EXPECT_EQ(presses[0][0], 1) << "in a menu Space presses the focused button";
    EXPECT_TRUE(ui.keyTaken(Key::Space));
    key(SDL_SCANCODE_SPACE, false);
    frame();

    canvas->keyNavigation = false; // the race's HUD
    frame();
    for (const bool byPointer : {true, false}) {
        if (byPointer)
            click({640.0f + 150.0f, 360.0f - 20.0f}); // the bottom right button's centre on the screen
        else
            ui.setFocus(grid[1][1], true);
        ASSERT_EQ(ui.focus(), grid[1][1]);
        // The pointer round's click has already pressed the button once, so the checks compare
        // with a count taken after the focus is set.
        const int before = presses[1][1];
        key(SDL_SCANCODE_SPACE, true);
        frame();
        EXPECT_EQ(presses[1][1], before) << (byPointer ? "clicked" : "tabbed") << ": Space is the handbrake";
        EXPECT_FALSE(ui.keyTaken(Key::Space));
        key(SDL_SCANCODE_SPACE, false);
        frame();
        tap(SDL_SCANCODE_RETURN);
        EXPECT_EQ(presses[1][1], before + 1) << "Enter still presses it";
    }
}
