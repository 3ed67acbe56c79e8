// Keys held and went down/up across frames, scancode mapping, and the frame's typed text.
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/input/key_map.hpp"
#include "sdl_events.hpp"

using namespace engine;

// Follows keys and typed text from SDL events into the state that a frame sees. Events are handled
// first and gathered up; nextFrame then publishes them, so a query made between the two still
// gives the previous frame's answer. Held state lasts from press to release, while down, up and
// typed text last for one frame. The tests also run Input inside a Runtime, which does the rolling
// in place of direct calls.
TEST(Keys, HeldAcrossFramesDownAndUpForOneFrameEach) {
    Input in;
    in.handleEvent(testev::key(SDL_SCANCODE_A, true));
    in.nextFrame(0.016f);
    EXPECT_TRUE(in.key(Key::A));
    EXPECT_TRUE(in.keyDown(Key::A));
    in.handleEvent(testev::key(SDL_SCANCODE_A, true, /*repeat*/ true));
    in.nextFrame(0.016f);
    EXPECT_TRUE(in.key(Key::A));
    EXPECT_FALSE(in.keyDown(Key::A)) << "auto-repeat is not a new press";
    in.handleEvent(testev::key(SDL_SCANCODE_A, false));
    in.nextFrame(0.016f);
    EXPECT_FALSE(in.key(Key::A));
    EXPECT_TRUE(in.keyUp(Key::A));
    in.nextFrame(0.016f);
    EXPECT_FALSE(in.keyUp(Key::A));
    EXPECT_FALSE(in.key(Key::B));
}

// Both events arrive before the frame begins, so the key isn't held at any frame's start. Down and
// up therefore can't be found by comparing held state between frames; each has to be noted as its
// event comes in.
TEST(Keys, TapBetweenTwoFramesStillShowsDownAndUp) {
    Input in;
    in.handleEvent(testev::key(SDL_SCANCODE_SPACE, true));
    in.handleEvent(testev::key(SDL_SCANCODE_SPACE, false));
    in.nextFrame(0.016f);
    EXPECT_TRUE(in.keyDown(Key::Space));
    EXPECT_TRUE(in.keyUp(Key::Space));
    EXPECT_FALSE(in.key(Key::Space));
}

TEST(Keys, RollsWithTheRuntimeFrame) {
    Runtime rt;
    Input in;
    in.provideTo(rt);
    // From here on rt.frame rolls the input over, and the test makes no nextFrame call itself.
    rt.addFrameSystem(in);
    EXPECT_EQ(rt.service<Input>(), &in);
    in.handleEvent(testev::key(SDL_SCANCODE_ESCAPE, true)); // the window loop polls before the frame
    rt.frame(0.016f);
    EXPECT_TRUE(in.keyDown(Key::Escape));
    rt.frame(0.016f);
    EXPECT_FALSE(in.keyDown(Key::Escape));
    EXPECT_TRUE(in.key(Key::Escape));
    // Locals are destroyed in reverse order, so in goes before rt and is taken off its list while
    // both still exist.
    rt.removeFrameSystem(in);
}

TEST(Keys, TheServiceGoesWithTheInput) {
    Runtime rt;
    {
        // The inner block ends the input's life before the runtime's. The lookup must then give
        // null, not a pointer to a destroyed object.
        Input in;
        in.provideTo(rt);
    }
    EXPECT_EQ(rt.service<Input>(), nullptr);
}

TEST(Keys, ScancodesMapByPosition) {
    struct Case {
        SDL_Scancode code;
        Key key;
    };
    // Scancodes stand for places on the keyboard whatever the layout. Several may share one key:
    // both Enter keys give Enter, and the Back button gives Escape. Codes without a key of their
    // own give None.
    const Case cases[] = {
        {SDL_SCANCODE_A, Key::A},
        {SDL_SCANCODE_Z, Key::Z},
        {SDL_SCANCODE_1, Key::Num1},
        {SDL_SCANCODE_9, Key::Num9},
        {SDL_SCANCODE_0, Key::Num0},
        {SDL_SCANCODE_F1, Key::F1},
        {SDL_SCANCODE_F12, Key::F12},
        {SDL_SCANCODE_LEFT, Key::Left},
        {SDL_SCANCODE_RETURN, Key::Enter},
        {SDL_SCANCODE_KP_ENTER, Key::Enter},
        {SDL_SCANCODE_AC_BACK, Key::Escape},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift},
        {SDL_SCANCODE_RCTRL, Key::RightCtrl},
        {SDL_SCANCODE_F13, Key::None},
        {SDL_SCANCODE_UNKNOWN, Key::None},
    };
    for (const Case& c : cases) EXPECT_EQ(keyFromScancode(c.code), c.key) << SDL_GetScancodeName(c.code);
}

TEST(Keys, UnmappedKeysAreIgnored) {
    Input in;
    in.handleEvent(testev::key(SDL_SCANCODE_F13, true));
    in.nextFrame(0.016f);
    // Unmapped scancodes turn into Key::None, which must not itself become a key that can be held
    // or pressed.
    EXPECT_FALSE(in.key(Key::None));
    EXPECT_FALSE(in.keyDown(Key::None));
}

TEST(Keys, TypedTextBelongsToOneFrame) {
    Input in;
    // Pieces of text within one frame are joined in the order they came. The second is a single
    // character in two bytes of UTF-8.
    in.handleEvent(testev::text("h"));
    in.handleEvent(testev::text("\xC3\xA9")); // é
    EXPECT_EQ(in.textInput(), "") << "typing shows from the next frame start";
    in.nextFrame(0.016f);
    EXPECT_EQ(in.textInput(), "h\xC3\xA9");
    in.nextFrame(0.016f);
    EXPECT_EQ(in.textInput(), "");
}
