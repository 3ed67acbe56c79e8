// The mouse and touches as this frame's pointer list: phases, positions, ids and the fixed capacity.
#include <gtest/gtest.h>

#include <set>

#include "engine/input/input.hpp"
#include "sdl_events.hpp"

using namespace engine;

namespace {

// Feeds mouse and finger events to an Input and checks the list of pointers each frame publishes.
// Both kinds share one Pointer type and the same phases, but the mouse stays in the list once seen
// and hovers between presses, while a touch is dropped after the one frame that shows it as Ended.
// Events take effect at nextFrame, so the tests look a pointer up again after each frame.
struct Pointers : ::testing::Test {
    Input in;
    // Mouse positions come in window points and are multiplied by the pixel ratio, so (10, 20)
    // becomes (20, 40). Finger positions come as fractions of the screen and are multiplied by its
    // size alone: (0.5, 0.25) becomes (400, 150).
    void SetUp() override { in.setScreen(Screen{800, 600, 2.0f}); }
    // The result points into the input's own list, whose entries change at the next frame. Null
    // means that no pointer has the id this frame.
    const Pointer* find(int id) const {
        for (const Pointer& p : in.pointers())
            if (p.id == id) return &p;
        return nullptr;
    }
    // A touch gets its id from the input, so a test can't know it beforehand and takes the first
    // pointer that isn't the mouse.
    const Pointer* firstTouch() const {
        for (const Pointer& p : in.pointers())
            if (!p.isMouse) return &p;
        return nullptr;
    }
};

} // namespace

TEST_F(Pointers, MouseGoesThroughItsPhases) {
    in.nextFrame(0.016f);
    EXPECT_TRUE(in.pointers().empty()) << "no mouse until one is seen";

    in.handleEvent(testev::mouseMove(10, 20));
    in.handleEvent(testev::mouseButton(SDL_BUTTON_LEFT, true, 10, 20));
    in.nextFrame(0.016f);
    const Pointer* m = find(Pointer::MouseId);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->isMouse);
    EXPECT_EQ(m->position, glm::vec2(20, 40)) << "window points times the pixel ratio";
    EXPECT_EQ(in.mousePosition(), glm::vec2(20, 40));
    EXPECT_TRUE(m->pressed && m->pressedThisFrame && !m->releasedThisFrame);
    EXPECT_EQ(m->phase, PointerPhase::Began);
    EXPECT_TRUE(in.mouseButtonDown(MouseButton::Left));

    in.nextFrame(0.016f);
    m = find(Pointer::MouseId);
    EXPECT_EQ(m->phase, PointerPhase::Stationary);
    EXPECT_FALSE(m->pressedThisFrame);
    EXPECT_TRUE(in.mouseButton(MouseButton::Left));

    // Five points to the right at a pixel ratio of 2 is a delta of 10 pixels.
    in.handleEvent(testev::mouseMove(15, 20));
    in.nextFrame(0.016f);
    m = find(Pointer::MouseId);
    EXPECT_EQ(m->phase, PointerPhase::Moved);
    EXPECT_EQ(m->delta, glm::vec2(10, 0));

    // The button comes up one point away from the last position, yet the phase is Ended and not
    // Moved. The press position still tells where the button went down, not where it was released.
    in.handleEvent(testev::mouseButton(SDL_BUTTON_LEFT, false, 16, 21));
    in.nextFrame(0.016f);
    m = find(Pointer::MouseId);
    EXPECT_EQ(m->phase, PointerPhase::Ended);
    EXPECT_TRUE(m->releasedThisFrame && !m->pressed);
    EXPECT_EQ(m->pressPosition, glm::vec2(20, 40));
    EXPECT_TRUE(in.mouseButtonUp(MouseButton::Left));

    in.nextFrame(0.016f);
    m = find(Pointer::MouseId);
    ASSERT_NE(m, nullptr) << "the mouse stays in the list";
    EXPECT_EQ(m->phase, PointerPhase::Hover);
}

// The event makes the mouse known and counts as a mouse button, but only the left button presses
// the pointer.
TEST_F(Pointers, RightButtonIsNoPointerPress) {
    in.handleEvent(testev::mouseButton(SDL_BUTTON_RIGHT, true, 5, 5));
    in.nextFrame(0.016f);
    EXPECT_TRUE(in.mouseButtonDown(MouseButton::Right));
    ASSERT_NE(find(Pointer::MouseId), nullptr);
    EXPECT_FALSE(find(Pointer::MouseId)->pressed);
}

TEST_F(Pointers, TouchLivesFromBeganToOneEndedFrame) {
    in.handleEvent(testev::finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f));
    in.nextFrame(0.016f);
    const Pointer* t = firstTouch();
    ASSERT_NE(t, nullptr);
    // Copied out, because the entry itself is gone after the frames below and the id is still
    // needed for comparison.
    const int id = t->id;
    EXPECT_GE(id, 1);
    EXPECT_EQ(t->fingerId, 42);
    EXPECT_EQ(t->position, glm::vec2(400, 150)) << "normalised finger position in drawable pixels";
    EXPECT_EQ(t->phase, PointerPhase::Began);

    in.handleEvent(testev::finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f));
    in.nextFrame(0.016f);
    t = find(id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->phase, PointerPhase::Moved);
    // From 0.25 to 0.5 of a height of 600 is 150 pixels.
    EXPECT_EQ(t->delta, glm::vec2(0, 150));

    in.handleEvent(testev::finger(SDL_FINGERUP, 42, 0.5f, 0.5f));
    in.nextFrame(0.016f);
    t = find(id);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->phase, PointerPhase::Ended);
    EXPECT_TRUE(t->releasedThisFrame);

    in.nextFrame(0.016f);
    EXPECT_EQ(find(id), nullptr);

    in.handleEvent(testev::finger(SDL_FINGERDOWN, 42, 0.1f, 0.1f));
    in.nextFrame(0.016f);
    ASSERT_NE(firstTouch(), nullptr);
    EXPECT_NE(firstTouch()->id, id) << "a new touch with a reused finger id is a new pointer";
}

// Down and up fall within the same frame. The touch must still appear once, with both edges set,
// or a tap shorter than a frame would be lost.
TEST_F(Pointers, QuickTapBetweenFramesIsPressedAndReleased) {
    in.handleEvent(testev::finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
    in.handleEvent(testev::finger(SDL_FINGERUP, 1, 0.1f, 0.1f));
    in.nextFrame(0.016f);
    const Pointer* t = firstTouch();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->pressedThisFrame && t->releasedThisFrame && !t->pressed);
    EXPECT_EQ(t->phase, PointerPhase::Ended);
    in.nextFrame(0.016f);
    EXPECT_EQ(firstTouch(), nullptr);
}

// SDL can make mouse events out of touches and touch events out of the mouse, and marks them with
// these special ids. If they were kept, one contact would show up as two pointers.
TEST_F(Pointers, SynthesisedDuplicatesAreDropped) {
    in.handleEvent(testev::mouseButton(SDL_BUTTON_LEFT, true, 5, 5, SDL_TOUCH_MOUSEID));
    in.handleEvent(testev::finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f, SDL_MOUSE_TOUCHID));
    in.nextFrame(0.016f);
    EXPECT_TRUE(in.pointers().empty());
    EXPECT_FALSE(in.mouseButton(MouseButton::Left));
}

TEST_F(Pointers, ManyFingersStayWithinTheReservedList) {
    in.handleEvent(testev::mouseMove(1, 1));
    in.nextFrame(0.016f);
    const Pointer* storage = in.pointers().data();
    // Fifteen fingers and the mouse, which holds its place from the frame before, make sixteen
    // contacts, enough to fill the list to its capacity.
    for (int f = 0; f < 15; ++f) in.handleEvent(testev::finger(SDL_FINGERDOWN, f, 0.01f * f, 0.5f));
    in.nextFrame(0.016f);
    EXPECT_EQ(in.pointers().size(), PointerTracker::Capacity);
    for (int f = 0; f < 15; ++f) in.handleEvent(testev::finger(SDL_FINGERUP, f, 0.01f * f, 0.5f));
    // Two frames are needed: the first shows the touches as Ended and the second drops them, which
    // leaves the mouse alone.
    in.nextFrame(0.016f);
    in.nextFrame(0.016f);
    EXPECT_EQ(in.pointers().size(), 1u);
    EXPECT_EQ(in.pointers().data(), storage) << "the list never reallocates";

    std::set<int> ids;
    // All three fingers touch the same spot, so position can't tell them apart. A set drops
    // duplicates, so four entries mean that the mouse and each finger have ids of their own.
    for (int f = 0; f < 3; ++f) in.handleEvent(testev::finger(SDL_FINGERDOWN, f, 0.1f, 0.5f));
    in.nextFrame(0.016f);
    for (const Pointer& p : in.pointers()) ids.insert(p.id);
    EXPECT_EQ(ids.size(), 4u) << "every contact has its own id";
}
