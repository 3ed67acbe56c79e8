// Game clock, time scale and routines.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/runtime.hpp"

using namespace engine;

namespace {

// Checks the game clock, the fixed step and coroutine waits by running frames of known length and
// counting what a component saw. Counter tallies its update hooks, and its routines write the
// clock or the frame number into marks each time they resume. The fixture sets a 0.02 s step, so
// expected counts follow by division.
class Counter : public Component {
public:
    int fixed = 0, updates = 0;
    std::vector<double> marks;
    void fixedUpdate() override { ++fixed; }
    void update() override { ++updates; }

    Routine waitTwice(double s) {
        co_await seconds(s);
        marks.push_back(time().time);
        co_await seconds(s);
        marks.push_back(time().time);
    }
    // The routine holds a reference to the caller's flag, so the flag must outlive the wait.
    Routine waitFor(bool& flag) {
        co_await until([&] { return flag; });
        marks.push_back(time().time);
    }
    Routine frames(int n) {
        for (int i = 0; i < n; ++i) {
            marks.push_back(static_cast<double>(time().frameCount));
            co_await nextFrame();
        }
    }
};

struct Clock : ::testing::Test {
    Runtime rt;
    Counter* counter = nullptr;
    void SetUp() override {
        rt.sceneList().add(0, "T", [](Scene&) {});
        rt.loadSceneImmediately(0);
        rt.time().fixedDeltaTime = 0.02f;
        counter = &rt.activeScene()->createObject("c").addComponent<Counter>();
    }
    void run(int frames, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) rt.frame(dt);
    }
};

} // namespace

TEST_F(Clock, FixedStepsFollowScaledTime) {
    run(60); // one second
    EXPECT_NEAR(rt.time().time, 1.0, 1e-4);
    // One second over 0.02 s is 50 steps; rounding in the summed frame times may move that by one.
    EXPECT_NEAR(counter->fixed, 50, 1);
    EXPECT_EQ(counter->updates, 60);
}

TEST_F(Clock, TimeScaleZeroFreezesClockStepsAndWaits) {
    counter->startRoutine(counter->waitTwice(0.5));
    run(15); // 0.25 s
    rt.time().timeScale = 0.0f;
    int fixedBefore = counter->fixed;
    double clockBefore = rt.time().time;
    run(600); // ten wall seconds frozen
    EXPECT_EQ(counter->fixed, fixedBefore);
    EXPECT_EQ(rt.time().time, clockBefore);
    EXPECT_TRUE(counter->marks.empty());
    EXPECT_EQ(counter->updates, 615); // frames still run: menus work while paused
    rt.time().timeScale = 1.0f;
    // 20 frames bring the clock from 0.25 s to about 0.58 s, past the first wait but not the
    // second, which ends near 1.0 s.
    run(20);
    ASSERT_EQ(counter->marks.size(), 1u);
    EXPECT_NEAR(counter->marks[0], 0.5, 1.0 / 60.0 + 1e-6);
    run(30);
    ASSERT_EQ(counter->marks.size(), 2u);
    // Each wait can end up to a frame late, and the second starts from the first one's late end,
    // hence two frames of slack.
    EXPECT_NEAR(counter->marks[1], 1.0, 2.0 / 60.0 + 1e-6);
}

TEST_F(Clock, HalfTimeScaleHalvesTheClockAndTheSteps) {
    rt.time().timeScale = 0.5f;
    run(120);
    EXPECT_NEAR(rt.time().time, 1.0, 1e-4);
    EXPECT_NEAR(counter->fixed, 50, 1);
    // 120 frames are two unscaled seconds, and half of that on the scaled clock.
    EXPECT_NEAR(rt.time().unscaledTime, 2.0, 1e-4);
}

TEST_F(Clock, UntilAndNextFrame) {
    bool flag = false;
    counter->startRoutine(counter->waitFor(flag));
    run(5);
    EXPECT_TRUE(counter->marks.empty());
    flag = true;
    run(1);
    EXPECT_EQ(counter->marks.size(), 1u);

    counter->marks.clear();
    counter->startRoutine(counter->frames(3)); // first step runs at once, in no frame's routine phase
    run(3);
    // Six frames have run, so the immediate first step marks 6, and the next two frames mark 7 and
    // 8. The third frame only ends the loop.
    EXPECT_EQ(counter->marks, (std::vector<double>{6, 7, 8}));
}

TEST_F(Clock, RoutinesStopWhenTheirOwnerIsDestroyed) {
    counter->startRoutine(counter->waitTwice(0.1));
    EXPECT_EQ(rt.routines().running(), 1u);
    counter->object().destroy();
    run(1);
    EXPECT_EQ(rt.routines().running(), 0u);
    run(30); // the frame of the destroyed routine is gone: nothing resumes into freed memory
}

TEST_F(Clock, StopRoutineById) {
    RoutineId id = counter->startRoutine(counter->waitTwice(0.1));
    counter->stopRoutine(id);
    // Half a second, well past both 0.1 s waits, so a routine still alive would have left marks.
    run(30);
    EXPECT_TRUE(counter->marks.empty());
}

TEST_F(Clock, LongHitchIsCappedSoItDoesNotSpiral) {
    rt.frame(5.0f);
    EXPECT_NEAR(rt.time().deltaTime, rt.time().maximumDeltaTime, 1e-6);
    // Uncapped, five seconds would mean 250 fixed steps in one frame. The extra one allows for
    // rounding.
    EXPECT_LE(counter->fixed, static_cast<int>(rt.time().maximumDeltaTime / 0.02f) + 1);
}
