// Remappable bindings: rebinding keys and pad buttons, the stored form, and the per-frame key and focus
// events.
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "sdl_events.hpp"

using namespace engine;

// Changes the default bindings and follows the effect through Input to the axes, then checks the
// text they are stored as and the names that text is built from. Bindings are edited in an
// InputBindings object and reach the input through setBindings. Axis values follow an event at
// once, whereas the "went down" and focus queries change only when nextFrame runs, and then hold
// for one frame.
TEST(Bindings, RebindingMovesTheKeyAndTheAxesFollow) {
    Input in;
    InputBindings b = InputBindings::defaults();
    b.bindKey(Action::Handbrake, Key::Left); // taken from steering left, where A stays
    EXPECT_FALSE(b.boundTo(Action::SteerLeft, Key::Left));
    EXPECT_TRUE(b.boundTo(Action::SteerLeft, Key::A));
    b.bindKey(Action::Throttle, Key::Num8);
    in.setBindings(b);
    // The one key now pulls the handbrake axis and no longer steers, so a key serves a single
    // action at a time.
    in.handleEvent(testev::key(SDL_SCANCODE_LEFT, true));
    EXPECT_EQ(in.getAxisRaw("Jump"), 1.0f);
    EXPECT_EQ(in.getAxisRaw("Horizontal"), 0.0f);
    in.handleEvent(testev::key(SDL_SCANCODE_UP, true));
    EXPECT_EQ(in.getAxisRaw("Vertical"), 0.0f) << "Up no longer throttles";
    in.handleEvent(testev::key(SDL_SCANCODE_8, true));
    EXPECT_EQ(in.getAxisRaw("Vertical"), 1.0f);
}

TEST(Bindings, PadButtonsSteerAndRemapTheHandbrake) {
    Input in;
    const SDL_JoystickID pad = 3;
    in.handleEvent(testev::padButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true));
    EXPECT_EQ(in.getAxisRaw("Horizontal"), -1.0f);
    // Let go so that the D-pad has no part in what follows.
    in.handleEvent(testev::padButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, false));
    InputBindings b = InputBindings::defaults();
    b.bindPad(Action::Handbrake, PadButton::X);
    in.setBindings(b);
    // A was the pad's handbrake by default. It is pressed first and must do nothing, so the 1 that
    // follows can only come from X.
    in.handleEvent(testev::padButton(pad, SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_EQ(in.getAxisRaw("Jump"), 0.0f);
    in.handleEvent(testev::padButton(pad, SDL_CONTROLLER_BUTTON_X, true));
    EXPECT_EQ(in.getAxisRaw("Jump"), 1.0f);
    // The axis has already changed, but the button's "went down" state appears only once a frame
    // has begun.
    in.nextFrame(1.0f / 60.0f);
    EXPECT_TRUE(in.padButtonDown(PadButton::X));
    EXPECT_EQ(in.lastPadButtonDown(), PadButton::X);
    in.nextFrame(1.0f / 60.0f);
    EXPECT_FALSE(in.padButtonDown(PadButton::X)) << "down lasts one frame";
    EXPECT_TRUE(in.padButton(PadButton::X));
}

// One key and one pad button are changed because the two are stored as separate texts. Both are
// read into the same object, so reading the pad text must leave the keys just read in place.
TEST(Bindings, StoredFormRoundTripsAndBadPartsAreNamed) {
    InputBindings b = InputBindings::defaults();
    b.bindKey(Action::Brake, Key::Slash);
    b.bindPad(Action::Throttle, PadButton::RightShoulder);
    InputBindings read = InputBindings::defaults();
    ASSERT_TRUE(parseKeyBindings(formatKeyBindings(b), read));
    ASSERT_TRUE(parsePadBindings(formatPadBindings(b), read));
    EXPECT_EQ(read, b);
    // Pins the stored text exactly: actions in a fixed order parted by '|', each with its keys
    // joined by '+'. A renamed key or action would make text stored earlier unreadable, and it
    // shows up here first.
    EXPECT_EQ(formatKeyBindings(InputBindings::defaults()),
              "SteerLeft:Left+A|SteerRight:Right+D|Throttle:Up+W|Brake:Down+S|Handbrake:Space|TiltLeft:Q|"
              "TiltRight:E");

    struct Case {
        const char* line;
        const char* error;
    };
    // An error quotes the whole entry at fault, not just the bad name. In the first row Up is
    // valid and only Nope is not, yet the bindings must come out unchanged. An entry without a
    // colon is reported as naming no action.
    const Case bad[] = {
        {"Throttle:Up+Nope", "\"Throttle:Up+Nope\" names no key or button"},
        {"Fly:Space", "\"Fly:Space\" names no action"},
        {"Throttle", "\"Throttle\" names no action"},
    };
    for (const Case& c : bad) {
        InputBindings keep = InputBindings::defaults();
        std::string error;
        EXPECT_FALSE(parseKeyBindings(c.line, keep, &error)) << c.line;
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(keep, InputBindings::defaults()) << "nothing before the fault was changed: " << c.line;
    }
    std::string error;
    InputBindings pad = InputBindings::defaults();
    EXPECT_FALSE(parsePadBindings("Handbrake:triangle", pad, &error));
}

TEST(Bindings, EveryKeyHasOneNameThatReadsBack) {
    // Counting starts at 1, which leaves out the value 0. If two keys shared a name, one of them
    // would read back as the other and fail here.
    for (std::size_t i = 1; i < KeyCount; ++i) {
        const Key k = static_cast<Key>(i);
        ASSERT_FALSE(keyName(k).empty()) << i;
        EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
    }
    // Reading accepts more names than are written: "return" and "Enter" both give the same key,
    // which keyName writes in one way only.
    EXPECT_EQ(keyFromName("return"), Key::Enter) << "letter case does not matter";
    EXPECT_EQ(keyFromName("Enter"), Key::Enter);
    EXPECT_EQ(keyFromName("f11"), Key::F11);
    EXPECT_EQ(keyFromName("Nope"), Key::None);
    for (std::size_t i = 1; i < PadButtonCount; ++i)
        EXPECT_EQ(padButtonFromName(padButtonName(static_cast<PadButton>(i))), static_cast<PadButton>(i));
}

TEST(Bindings, KeyDownAndWindowFocusShowForOneFrame) {
    Input in;
    in.handleEvent(testev::key(SDL_SCANCODE_K, true));
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    in.handleEvent(lost);
    EXPECT_FALSE(in.focusLost()) << "events show from the next frame on";
    in.nextFrame(1.0f / 60.0f);
    EXPECT_EQ(in.lastKeyDown(), Key::K);
    EXPECT_TRUE(in.focusLost());
    EXPECT_FALSE(in.focusGained());
    // The last argument marks the event as a repeat. K is still held, but only a fresh press may
    // set lastKeyDown, or a held key would count as pressed again and again.
    in.handleEvent(testev::key(SDL_SCANCODE_K, true, true)); // auto-repeat
    in.nextFrame(1.0f / 60.0f);
    EXPECT_EQ(in.lastKeyDown(), Key::None);
    EXPECT_FALSE(in.focusLost());
}
