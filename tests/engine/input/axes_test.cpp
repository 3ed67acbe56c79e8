// Virtual axes from keys, on-screen buttons, gamepads and overrides, and how they combine.
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "sdl_events.hpp"

using namespace engine;

namespace {

// Drives a fresh Input in each test with key, on-screen button, override and gamepad sources, and
// reads back the combined value of three named axes. The tests never call nextFrame: an axis
// reflects an event as soon as it has been handled, unlike the per-frame key and pointer state.
// Button sources are told apart by address alone, and an override stands above all the other
// sources until it is cleared.
struct Axes : ::testing::Test {
    Input in;
    void press(SDL_Scancode c) { in.handleEvent(testev::key(c, true)); }
    void release(SDL_Scancode c) { in.handleEvent(testev::key(c, false)); }
    float h() const { return in.getAxisRaw("Horizontal"); }
    float v() const { return in.getAxisRaw("Vertical"); }
    float jump() const { return in.getAxisRaw("Jump"); }
};

// On-screen buttons; only their addresses matter.
int leftButton, rightButton, pedal;

} // namespace

// Opposite keys cancel to 0, while two keys for the same direction count once: A and Left together
// give -1, not -2.
TEST_F(Axes, KeyboardBindings) {
    struct Case {
        std::vector<SDL_Scancode> keys;
        float horizontal, vertical, jump;
    };
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{SDL_SCANCODE_LEFT}, -1, 0, 0},
        {{SDL_SCANCODE_A}, -1, 0, 0},
        {{SDL_SCANCODE_RIGHT}, 1, 0, 0},
        {{SDL_SCANCODE_D}, 1, 0, 0},
        {{SDL_SCANCODE_UP}, 0, 1, 0},
        {{SDL_SCANCODE_W}, 0, 1, 0},
        {{SDL_SCANCODE_DOWN}, 0, -1, 0},
        {{SDL_SCANCODE_S}, 0, -1, 0},
        {{SDL_SCANCODE_SPACE}, 0, 0, 1},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT}, 0, 0, 0},
        {{SDL_SCANCODE_A, SDL_SCANCODE_LEFT}, -1, 0, 0},
        {{SDL_SCANCODE_D, SDL_SCANCODE_W, SDL_SCANCODE_SPACE}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        for (auto k : c.keys) press(k);
        EXPECT_EQ(h(), c.horizontal);
        EXPECT_EQ(v(), c.vertical);
        EXPECT_EQ(jump(), c.jump);
        // All rows share the fixture's one Input, so keys left down would leak into later rows.
        // With Left still held from the second row, the row for Right would read 0 instead of 1.
        for (auto k : c.keys) release(k);
    }
}

TEST_F(Axes, UnknownAxisReadsZero) {
    press(SDL_SCANCODE_RIGHT);
    // Neither a button nor an override brings a new axis into being; a name the input doesn't know
    // goes on reading 0.
    in.setButtonAxis(&rightButton, "Fire", 1.0f);
    in.setAxisOverride("Fire", 1.0f);
    EXPECT_EQ(in.getAxisRaw("Fire"), 0.0f);
    EXPECT_EQ(in.getAxisRaw(""), 0.0f);
    EXPECT_EQ(in.getAxisRaw("horizontal"), 0.0f) << "names are exact";
    EXPECT_EQ(h(), 1.0f);
}

// Release takes only the button's address, so the axis and value given when it was pressed have to
// be remembered under that address.
TEST_F(Axes, ButtonsPressReleaseAndSwitchOff) {
    in.setButtonAxis(&leftButton, "Horizontal", -1.0f);
    EXPECT_EQ(h(), -1.0f);
    in.setButtonAxis(&rightButton, "Horizontal", 1.0f);
    EXPECT_EQ(h(), 0.0f) << "opposite buttons held together cancel";
    in.releaseButtonAxis(&leftButton);
    EXPECT_EQ(h(), 1.0f);
    in.releaseButtonAxis(&rightButton); // a button switched off while held releases the same way
    EXPECT_EQ(h(), 0.0f);
    in.releaseButtonAxis(&rightButton); // releasing twice is harmless
    EXPECT_EQ(h(), 0.0f);

    in.setButtonAxis(&pedal, "Vertical", 1.0f);
    in.setButtonAxis(&pedal, "Vertical", 0.5f); // the same button again replaces its value
    EXPECT_EQ(v(), 0.5f);
    EXPECT_EQ(h(), 0.0f);
    in.releaseButtonAxis(&pedal);
    EXPECT_EQ(v(), 0.0f);
}

// The source furthest from 0 wins, and sources of different kinds are not added up: the pedal's
// 0.5 and the Down key's -1 give -1, where a sum would give -0.5. The pedal's value comes back
// once the key is up.
TEST_F(Axes, StrongestSourceWinsAndStaysInRange) {
    in.setButtonAxis(&pedal, "Vertical", 0.5f);
    press(SDL_SCANCODE_DOWN);
    EXPECT_EQ(v(), -1.0f);
    release(SDL_SCANCODE_DOWN);
    EXPECT_EQ(v(), 0.5f);

    in.setButtonAxis(&leftButton, "Jump", 1.0f);
    in.setButtonAxis(&rightButton, "Jump", 1.0f);
    EXPECT_EQ(jump(), 1.0f);
    // A button may ask for any value, but the axis is held to the range -1 to 1, so 3 reads as 1.
    in.setButtonAxis(&leftButton, "Horizontal", 3.0f);
    EXPECT_EQ(h(), 1.0f);
}

TEST_F(Axes, OverrideBeatsEverythingUntilCleared) {
    press(SDL_SCANCODE_LEFT);
    in.setAxisOverride("Horizontal", 0.25f);
    EXPECT_EQ(h(), 0.25f);
    // An override of 0 still counts as an override: it holds the axis at 0 although Space is then
    // pressed.
    in.setAxisOverride("Jump", 0.0f);
    press(SDL_SCANCODE_SPACE);
    EXPECT_EQ(jump(), 0.0f);
    // Keys are still tracked beneath an override, so Left, held since the start, shows again
    // without a new press.
    in.clearAxisOverride("Horizontal");
    EXPECT_EQ(h(), -1.0f);
    in.clearAxisOverrides();
    EXPECT_EQ(jump(), 1.0f);
}

TEST_F(Axes, GamepadSticksTriggersAndButton) {
    const SDL_JoystickID pad = 7;
    in.handleEvent(testev::padAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767));
    EXPECT_FLOAT_EQ(h(), 1.0f);
    in.handleEvent(testev::padAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -16384));
    // The first 0.15 of the stick's travel is a dead zone and the rest is stretched to fill 0 to
    // 1. Half deflection gives (0.5 - 0.15) / 0.85, about 0.41, and full deflection still gives 1.
    // The tolerance covers the raw range being uneven, -32768 to 32767.
    EXPECT_NEAR(h(), -(0.5f - 0.15f) / 0.85f, 1e-3f);
    // 3000 of 32767 is about 0.09, inside the dead zone.
    in.handleEvent(testev::padAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 3000));
    EXPECT_EQ(h(), 0.0f) << "a stick resting off centre reads 0";

    in.handleEvent(testev::padAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    EXPECT_FLOAT_EQ(v(), 1.0f);
    // The right trigger pushes the axis up and the left one down, so both held fully cancel. Both
    // stay held below, which leaves the stick alone to decide the value.
    in.handleEvent(testev::padAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767));
    EXPECT_FLOAT_EQ(v(), 0.0f);
    // SDL reports up on a stick as negative, so the sign has to be turned round for up to read +1.
    in.handleEvent(testev::padAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768)); // stick pushed up
    EXPECT_FLOAT_EQ(v(), 1.0f);

    in.handleEvent(testev::padButton(pad, SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_EQ(jump(), 1.0f);
    in.handleEvent(testev::padButton(pad, SDL_CONTROLLER_BUTTON_A, false));
    EXPECT_EQ(jump(), 0.0f);

    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = pad;
    // A is pressed again so that there is a held button, as well as the stick and triggers, for
    // the removal to let go of.
    in.handleEvent(testev::padButton(pad, SDL_CONTROLLER_BUTTON_A, true));
    in.handleEvent(removed);
    EXPECT_EQ(v(), 0.0f);
    EXPECT_EQ(jump(), 0.0f) << "an unplugged pad holds nothing down";
}
