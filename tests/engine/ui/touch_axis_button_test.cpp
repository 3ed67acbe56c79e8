// Touch-axis buttons driving the input's virtual axes: press, release, switching off, several fingers.
#include "ui_fixture.hpp"

using namespace uitest;

namespace {

// Places two buttons that push the Horizontal axis to -1 and 1 and one that pushes Vertical to 1,
// then presses them with fake fingers or the mouse. A press is sent as an event, takes effect in
// the next frame, and is judged by the raw axis value that the game would read. Fingers are told
// apart by their ids, so a release must carry the id of its press. The later tests take a button
// away while it is held and check that the axis does not stay pushed.
struct TouchAxes : UiFixture {
    TouchAxisButton* left = nullptr;
    TouchAxisButton* right = nullptr;
    TouchAxisButton* accel = nullptr;
    // The buttons' centres in UI pixels. The right-hand one ends 50 short of the 1280 wide screen,
    // so it spans 1130 to 1230 with its centre at 1180.
    const glm::vec2 leftAt{100, 100}, rightAt{300, 100}, accelAt{1180, 100};
    void SetUp() override {
        left = &makeTouchAxisButton(root(), rectAt(AnchorPreset::BottomLeft, {50, 50}, {100, 100}), "<",
                                    "Horizontal", -1);
        right = &makeTouchAxisButton(root(), rectAt(AnchorPreset::BottomLeft, {250, 50}, {100, 100}), ">",
                                     "Horizontal", 1);
        accel = &makeTouchAxisButton(root(), rectAt(AnchorPreset::BottomRight, {-50, 50}, {100, 100}), "^",
                                     "Vertical", 1);
    }
    float h() const { return input.getAxisRaw("Horizontal"); }
    float v() const { return input.getAxisRaw("Vertical"); }
};

} // namespace

TEST_F(TouchAxes, HeldWhilePressedReleasedOnLetGo) {
    finger(SDL_FINGERDOWN, 7, leftAt);
    frame();
    EXPECT_FLOAT_EQ(h(), -1.0f);
    EXPECT_TRUE(left->isHeld());
    frame(); // still held on later frames
    EXPECT_FLOAT_EQ(h(), -1.0f);
    // Sliding off does not let go: only lifting the finger does.
    finger(SDL_FINGERMOTION, 7, {700, 400});
    frame();
    EXPECT_FLOAT_EQ(h(), -1.0f);
    finger(SDL_FINGERUP, 7, {700, 400});
    frame();
    EXPECT_FLOAT_EQ(h(), 0.0f);
    EXPECT_FALSE(left->isHeld());
}

TEST_F(TouchAxes, SteerAndPedalWithTwoFingers) {
    finger(SDL_FINGERDOWN, 1, rightAt);
    frame();
    finger(SDL_FINGERDOWN, 2, accelAt);
    frame();
    // Each finger holds its own button, so lifting the steering finger leaves the pedal pressed.
    EXPECT_FLOAT_EQ(h(), 1.0f);
    EXPECT_FLOAT_EQ(v(), 1.0f);
    finger(SDL_FINGERUP, 1, rightAt);
    frame();
    EXPECT_FLOAT_EQ(h(), 0.0f);
    EXPECT_FLOAT_EQ(v(), 1.0f);
    finger(SDL_FINGERUP, 2, accelAt);
    frame();
    EXPECT_FLOAT_EQ(v(), 0.0f);
}

TEST_F(TouchAxes, TwoFingersOnOneButtonHoldUntilTheLastLetsGo) {
    finger(SDL_FINGERDOWN, 1, leftAt);
    // 20 to the right is x = 120, still inside the button's 50 to 150.
    finger(SDL_FINGERDOWN, 2, leftAt + glm::vec2(20, 0));
    frame();
    finger(SDL_FINGERUP, 1, leftAt);
    frame();
    // One finger is left, and the axis is still at its full -1.
    EXPECT_FLOAT_EQ(h(), -1.0f);
    finger(SDL_FINGERUP, 2, leftAt);
    frame();
    EXPECT_FLOAT_EQ(h(), 0.0f);
}

TEST_F(TouchAxes, SwitchingOffOrHidingReleases) {
    struct Case {
        const char* what;
        std::function<void(TouchAxisButton&)> off, on;
    };
    // Three ways to take the button away: the component, its object, or the canvas above it. The
    // last one needs the fixture, hence the captured this.
    const Case cases[] = {
        {"component disabled", [](TouchAxisButton& b) { b.setEnabled(false); },
         [](TouchAxisButton& b) { b.setEnabled(true); }},
        {"object hidden", [](TouchAxisButton& b) { b.object().setActive(false); },
         [](TouchAxisButton& b) { b.object().setActive(true); }},
        {"canvas hidden", [this](TouchAxisButton&) { canvas->object().setActive(false); },
         [this](TouchAxisButton&) { canvas->object().setActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        finger(SDL_FINGERDOWN, 3, accelAt);
        frame();
        ASSERT_FLOAT_EQ(v(), 1.0f);
        c.off(*accel);
        // Read with no frame in between: switching off must release the axis at once, not at the
        // next update.
        EXPECT_FLOAT_EQ(v(), 0.0f);
        frame();
        // Back on with the finger still down: it must be pressed again.
        c.on(*accel);
        frame();
        EXPECT_FLOAT_EQ(v(), 0.0f);
        // Lifting the finger ends the old touch, so the next case can press again with the same
        // id.
        finger(SDL_FINGERUP, 3, accelAt);
        frame();
        EXPECT_FLOAT_EQ(v(), 0.0f);
    }
    // A disabled button ignores presses altogether.
    accel->setEnabled(false);
    finger(SDL_FINGERDOWN, 4, accelAt);
    frame();
    EXPECT_FLOAT_EQ(v(), 0.0f);
}

TEST_F(TouchAxes, TheMouseCanHoldOneToo) {
    mouse(true, rightAt);
    frame();
    EXPECT_FLOAT_EQ(h(), 1.0f);
    mouse(false, rightAt);
    frame();
    EXPECT_FLOAT_EQ(h(), 0.0f);
}

TEST_F(TouchAxes, DestroyedWhileHeldReleases) {
    finger(SDL_FINGERDOWN, 5, leftAt);
    frame();
    // The finger is still down here, so the button has to give up its push on the axis as it goes.
    left->object().destroy();
    frame();
    EXPECT_FLOAT_EQ(h(), 0.0f);
    finger(SDL_FINGERUP, 5, leftAt);
    frame(); // the track that pressed it must not touch the destroyed button
    EXPECT_FLOAT_EQ(h(), 0.0f);
}
