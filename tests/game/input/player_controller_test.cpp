// playerController: the scheme table, tilt gains, countdown, career set, respawn rules, finish drive, and the
// in-race control-scheme panel.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/ui/touch_axis_button.hpp"
#include "game/input/playerController.hpp"
#include "game/race/checkpointManager.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

namespace {

using cartest::CarWorld;

// The values index ControlSet::o and kNames, so both lists must keep the same order. That order
// also fixes the words shown() returns: with the left, right and handbrake objects active it gives
// "left right handBrake".
enum Control { Left, Right, Accel, Brake, HandBrake, RightForAuto, ControlCount };
const char* const kNames[ControlCount] = {"left", "right", "accel", "brake", "handBrake", "rightForAuto"};

// Holds plain pointers to objects the scene owns, so a set is usable only while its scene lives.
// touch() looks the component up on each call and needs o[c] filled in, which makeControls does.
struct ControlSet {
    engine::Object* o[ControlCount] = {};
    engine::Object* panel = nullptr;
    engine::TouchAxisButton* touch(Control c) const { return o[c]->getComponent<engine::TouchAxisButton>(); }
};

// The prefix keeps the two sets' object names apart in the one scene. Buttons are left active, so
// shown() on an untouched set lists all six names; the panel starts hidden so a test can see it
// open.
ControlSet makeControls(engine::Scene& scene, const char* prefix) {
    ControlSet set;
    for (int i = 0; i < ControlCount; ++i) {
        set.o[i] = &scene.createObject(std::string(prefix) + kNames[i]);
        set.o[i]->addComponent<engine::TouchAxisButton>();
    }
    set.panel = &scene.createObject(std::string(prefix) + "panel");
    set.panel->setActive(false);
    return set;
}

// A player's car on flat ground in a scene with both monitors, each with its own set of controls.
class ControllerTest : public ::testing::Test {
protected:
    explicit ControllerTest(std::string sceneName = "SingleGame") : world(std::move(sceneName)) {}
    // Both monitors exist before the first frame, because the controller picks up its buttons from
    // one of them when it starts. No frame runs here, so a test can still change mode or scheme
    // and have the start see the new value.
    void SetUp() override {
        world.ground();
        race = makeControls(*world.scene, "race.");
        career = makeControls(*world.scene, "career.");
        auto& rm = world.scene->createObject("RaceMonitor").addComponent<game::raceMonitor>();
        rm.left = race.o[Left];
        rm.right = race.o[Right];
        rm.accel = race.o[Accel];
        rm.brake = race.o[Brake];
        rm.handBrake = race.o[HandBrake];
        rm.rightForAuto = race.o[RightForAuto];
        rm.controlPanel = race.panel;
        auto& cm = world.scene->createObject("CheckPointMonitor").addComponent<game::CheckPointMonitor>();
        cm.Left = career.o[Left];
        cm.Right = career.o[Right];
        cm.Accel = career.o[Accel];
        cm.Brake = career.o[Brake];
        cm.HandBrake = career.o[HandBrake];
        cm.RightForAuto = career.o[RightForAuto];
        cm.controlPanel = career.panel;
        // Mode 11 makes the controller use the race monitor's set and racing flag, and mode 12 the
        // career ones. Any test wanting the career side must call mode(12) itself.
        mode(11);
        scheme(0);
        car = world.car(0, {0, 1, 0});
        pc = car.controller;
        // Enabling the controller is what makes this the player's car. Cars made later with
        // world.car stay without this call and act as computer cars.
        pc->setEnabled(true);
        checkpoint = &world.scene->createObject("Checkpoint");
        // Far from the car's start and turned by 90 degrees, so a respawn shows in both position
        // and rotation. In race mode the car lands 2 units lower, at (30, 4, 40).
        checkpoint->transform.setPosition({30, 6, 40});
        checkpoint->transform.setEulerAngles({0, 90, 0});
    }
    void mode(int m) { world.profile->setInt("Multiplayer", m); }
    void scheme(int s) { world.profile->setInt("Controls", s); }
    // The overrides stay in force for the following frames until a test sets them again.
    void axes(float horizontal, float vertical, float jump) {
        world.input.setAxisOverride("Horizontal", horizontal);
        world.input.setAxisOverride("Vertical", vertical);
        world.input.setAxisOverride("Jump", jump);
    }
    void tilt(float x) { world.input.setEmulatedAcceleration({x, 0.0f, -1.0f}); }
    // Switches the touch components, not the objects that carry them. Tests preset them to the
    // opposite of what they expect, so a changed value can only come from the controller.
    void armAll(const ControlSet& set, bool on) {
        for (int i = 0; i < ControlCount; ++i) set.touch(static_cast<Control>(i))->setEnabled(on);
    }
    // Reads whether each button's object is active, which is separate from the enabled state that
    // armAll sets. A button can be listed here while its touch component is off.
    std::string shown(const ControlSet& set) {
        std::string out;
        for (int i = 0; i < ControlCount; ++i)
            if (set.o[i]->activeSelf()) out += std::string(out.empty() ? "" : " ") + kNames[i];
        return out;
    }
    glm::vec3 bodyPosition() { return car.body->transform.position(); }
    // Stops the car from moving by itself, so only the stuck clock matters.
    void immobilise() { car.drive->torque = 0.0f; }

    CarWorld world;
    ControlSet race, career;
    game::CarParts car;
    game::playerController* pc = nullptr;
    engine::Object* checkpoint = nullptr;
};

TEST_F(ControllerTest, StartTakesTheRaceControlsAndShowsOnlyThePlayersMarker) {
    game::CarParts ai = world.car(1, {10, 1, 0});
    world.frames(1);
    EXPECT_EQ(pc->left, race.o[Left]);
    EXPECT_EQ(pc->rightForAuto, race.o[RightForAuto]);
    EXPECT_EQ(pc->controlPanel, race.panel);
    EXPECT_EQ(pc->left1, nullptr);
    EXPECT_EQ(pc->ds, car.drive);
    EXPECT_GE(pc->finishSteer, -1.0f);
    EXPECT_LE(pc->finishSteer, 1.0f);
    EXPECT_TRUE(car.forPlayerCube->activeSelf());
    EXPECT_FALSE(ai.forPlayerCube->activeSelf()) << "a computer car's controller never starts";
}

// The vertical axis is put at 0.9 to prove it is ignored: the throttle must still be 0.7. All
// touch components start off, so finding left and right on shows the controller enabled them.
TEST_F(ControllerTest, ArrowSchemeSteersWithTheButtonsAtAFixedThrottle) {
    game::raceMonitor::racing = true;
    armAll(race, false);
    axes(0.5f, 0.9f, 1.0f);
    world.frames(1);
    EXPECT_FLOAT_EQ(pc->a, 0.7f);
    EXPECT_FLOAT_EQ(pc->s, 0.5f);
    EXPECT_FLOAT_EQ(pc->b, 1.0f);
    EXPECT_EQ(shown(race), "left right handBrake");
    EXPECT_TRUE(race.touch(Left)->enabled());
    EXPECT_TRUE(race.touch(Right)->enabled());
    EXPECT_FALSE(race.touch(Accel)->enabled()) << "the arrow row leaves the other buttons as they were";
    EXPECT_TRUE(world.sink->contains("Arross Controls Value\t0.5"));
    EXPECT_FLOAT_EQ(car.wheels[0]->motorTorque, 0.7f * car.drive->torque);
    EXPECT_FLOAT_EQ(car.wheels[2]->brakeTorque, car.drive->maxBrakeTorque)
        << "the handbrake is the brake input";
}

TEST_F(ControllerTest, NothingTouchedMeansThrottleOnlyAndALogLineOfZero) {
    game::raceMonitor::racing = true;
    world.frames(1);
    EXPECT_FLOAT_EQ(pc->a, 0.7f);
    EXPECT_FLOAT_EQ(pc->s, 0.0f);
    EXPECT_FLOAT_EQ(pc->b, 0.0f);
    EXPECT_TRUE(world.sink->contains("Arross Controls Value\t0"));
}

// At the default gain of 3, a tilt of 0.1 gives 0.3, which this scheme multiplies by the fixed
// throttle of 0.7, making 0.21. The horizontal axis is held at 0.9 to show that it neither steers
// nor reaches the log.
TEST_F(ControllerTest, AutomaticTiltSteersWithTheDeviceAndHidesTheArrows) {
    game::raceMonitor::racing = true;
    scheme(1);
    armAll(race, true);
    axes(0.9f, 0.9f, 1.0f);
    tilt(0.1f);
    world.frames(1);
    EXPECT_FLOAT_EQ(pc->a, 0.7f);
    EXPECT_NEAR(pc->s, 0.3f * 0.7f, 1e-6f);
    EXPECT_FLOAT_EQ(pc->b, 1.0f);
    EXPECT_EQ(shown(race), "handBrake");
    EXPECT_FALSE(race.touch(Left)->enabled());
    EXPECT_FALSE(race.touch(Right)->enabled());
    EXPECT_FALSE(race.touch(RightForAuto)->enabled());
    EXPECT_TRUE(race.touch(Accel)->enabled());
    EXPECT_FALSE(world.sink->contains("Arross Controls Value\t0.9"));
}

// Steering here is tilt times gain with no throttle factor: -0.1 * 3 = -0.3, although the throttle
// is 0.8. The brake is preset to 0.25 with the jump axis at 1, so any read of that axis would
// show.
TEST_F(ControllerTest, ManualTiltUsesThePedalsAndKeepsTheLastBrake) {
    game::raceMonitor::racing = true;
    scheme(2);
    armAll(race, false);
    race.touch(Left)->setEnabled(true);
    pc->b = 0.25f;
    axes(0.9f, 0.8f, 1.0f);
    tilt(-0.1f);
    world.frames(1);
    EXPECT_FLOAT_EQ(pc->a, 0.8f);
    EXPECT_NEAR(pc->s, -0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(pc->b, 0.25f) << "manual tilt leaves the brake input alone";
    EXPECT_EQ(shown(race), "accel brake");
    EXPECT_TRUE(race.touch(Accel)->enabled());
    EXPECT_FALSE(race.touch(Left)->enabled());
}

TEST_F(ControllerTest, TiltGainsReachTheirLimits) {
    struct Case {
        int scheme;
        float gain, tilt, steer;
    };
    // The limit applies to tilt times gain, before the automatic scheme's 0.7 factor. With gain 3,
    // a tilt of -0.6 gives -1.8, is held at -1 and ends as -0.7. The last row stays inside the
    // limit: 0.2 * 2.5 = 0.5.
    const Case cases[] = {{1, 3.0f, 1.0f / 3.0f, 0.7f}, {1, 3.0f, -0.6f, -0.7f},
                          {2, 3.0f, 1.0f / 3.0f, 1.0f}, {2, 3.0f, -1.0f / 3.0f, -1.0f},
                          {2, 2.5f, 0.4f, 1.0f},        {2, 2.5f, 0.2f, 0.5f}};
    game::raceMonitor::racing = true;
    for (const Case& c : cases) {
        scheme(c.scheme);
        pc->tiltingSpeed = c.gain;
        tilt(c.tilt);
        world.frames(1);
        EXPECT_NEAR(pc->s, c.steer, 1e-5f) << "scheme " << c.scheme << " tilt " << c.tilt;
    }
}

// Handsfree is called directly and no frame runs, so the throttle it multiplies by has to be set
// by hand. Full tilt then gives 1 * 3 * 0.7 = 2.1, well outside the -1 to 1 range the tilt schemes
// keep to.
TEST_F(ControllerTest, HandsfreeInTheArrowSchemeIsUnclamped) {
    scheme(0);
    pc->a = 0.7f;
    tilt(1.0f);
    pc->Handsfree();
    EXPECT_NEAR(pc->s, 3.0f * 0.7f, 1e-5f);
}

// The test does not raise the racing flag, and that alone holds the throttle at 0. Steering is not
// gated by it: an axis of -1 turns the wheel to the full negative angle.
TEST_F(ControllerTest, CountdownHoldsTheThrottleButSteeringReachesTheWheels) {
    axes(-1.0f, 0.0f, 0.0f);
    world.frames(1);
    EXPECT_FLOAT_EQ(pc->a, 0.0f);
    EXPECT_FLOAT_EQ(car.wheels[0]->motorTorque, 0.0f);
    EXPECT_FLOAT_EQ(car.wheels[0]->steerAngle, -car.drive->maxSteerAngle);
}

// Career mode watches CheckPointMonitor::racing instead of the race monitor's flag. The arrow
// mapping runs first and leaves its brake value and its log line behind; manual tilt then replaces
// throttle and steering with 0.6 and 0.3.
TEST_F(ControllerTest, CareerModeUsesTheCareerControlsAndReadsTheBrakeInManualTilt) {
    mode(12);
    scheme(2);
    game::CheckPointMonitor::racing = true;
    axes(0.4f, 0.6f, 1.0f);
    tilt(0.1f);
    world.frames(1);
    EXPECT_EQ(pc->left1, career.o[Left]);
    EXPECT_EQ(pc->controlPanel, career.panel);
    EXPECT_FLOAT_EQ(pc->a, 0.6f);
    EXPECT_NEAR(pc->s, 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(pc->b, 1.0f) << "the arrow column ran first";
    EXPECT_EQ(shown(career), "accel brake");
    EXPECT_TRUE(world.sink->contains("Arross Controls Value\t0.4"));
    EXPECT_EQ(shown(race), "left right accel brake handBrake rightForAuto") << "the race set is not touched";
}

// Mode 5 belongs to neither monitor. The throttle set by hand must survive the frame unchanged and
// still reach the wheels, which shows that driving does not depend on the input mapping.
TEST_F(ControllerTest, AnotherGameModeMapsNoInputButStillDrives) {
    mode(5);
    game::CheckPointMonitor::racing = true;
    pc->a = 0.3f;
    axes(1.0f, 1.0f, 1.0f);
    world.frames(1);
    EXPECT_FLOAT_EQ(pc->a, 0.3f);
    EXPECT_FLOAT_EQ(pc->s, 0.0f);
    EXPECT_FLOAT_EQ(car.wheels[0]->motorTorque, 0.3f * car.drive->torque);
}

// How long a still car waits before it is put back, per scheme.
class RespawnTiming : public ControllerTest, public ::testing::WithParamInterface<std::pair<int, float>> {};

// The car may already have been still for part of the half second of settling, so the measured
// wait can fall short by up to 0.5 s. For scheme 2 the accepted range is 3.5 to 4.1 s.
TEST_P(RespawnTiming, AStuckCarIsPutBackBelowTheLastCheckpoint) {
    const auto [controls, wait] = GetParam();
    game::raceMonitor::racing = true;
    scheme(controls);
    immobilise();
    world.seconds(0.5f); // settled: from here on it stands still
    // Set after the settling time, since no respawn happens without a last checkpoint.
    car.cpm->lastCp = checkpoint;
    const double stillSince = world.rt.time().time;
    const glm::vec3 target = checkpoint->transform.position() - glm::vec3(0, 2, 0);
    const float t = world.until([&] { return glm::length(bodyPosition() - target) < 0.05f; }, wait + 2.0f);
    ASSERT_GT(t, 0.0f);
    const double waited = world.rt.time().time - stillSince;
    EXPECT_GT(waited, wait - 0.5);
    EXPECT_LT(waited, wait + 0.1);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_GT(glm::abs(glm::dot(car.body->transform.rotation(), checkpoint->transform.rotation())), 0.9999f);
}

INSTANTIATE_TEST_SUITE_P(Schemes, RespawnTiming,
                         ::testing::Values(std::pair{0, 1.0f}, std::pair{1, 1.0f}, std::pair{2, 4.0f}));

// The car stands still without immobilise() because this scheme takes its throttle from the
// vertical axis, which nothing moves. It is watched until 0.5 + 3.4 = 3.9 s, just short of the
// four-second limit.
TEST_F(ControllerTest, ManualTiltWaitsFourSecondsNotOne) {
    game::raceMonitor::racing = true;
    scheme(2);
    world.seconds(0.5f);
    car.cpm->lastCp = checkpoint;
    const glm::vec3 before = bodyPosition();
    world.seconds(3.4f);
    EXPECT_LT(glm::length(bodyPosition() - before), 0.05f);
}

TEST_F(ControllerTest, CrawlingAtPointNineCountsAsStuck) {
    game::raceMonitor::racing = true;
    // Without gravity and high above the ground nothing slows the car, so it keeps its 0.9 speed.
    // It drifts along z, which means x can only pass 29 through a respawn at the checkpoint.
    car.rb->setUseGravity(false);
    car.root->transform.setPosition({0, 30, 0});
    world.frames(1);
    car.cpm->lastCp = checkpoint;
    immobilise();
    car.rb->setVelocity({0, 0, 0.9f});
    const float t = world.until([&] { return bodyPosition().x > 29.0f; }, 3.0f);
    EXPECT_GT(t, 0.9f);
    EXPECT_LT(t, 1.2f);
}

// The fall check does not wait for the stuck clock: one frame at y = -6 is enough to bring the car
// to (30, 4, 40).
TEST_F(ControllerTest, FallingBelowMinusFiveIsPutBackInTheSameFrame) {
    game::raceMonitor::racing = true;
    world.seconds(0.3f);
    car.cpm->lastCp = checkpoint;
    car.body->transform.setPosition({0, -6, 0});
    world.frames(1);
    EXPECT_LT(glm::length(bodyPosition() - (checkpoint->transform.position() - glm::vec3(0, 2, 0))), 0.05f);
}

// Both triggers are tried with lastCp left unset: three seconds of standing still, well over the
// one-second wait, and then a fall below -5. Neither may move the car.
TEST_F(ControllerTest, NoRespawnBeforeTheFirstCheckpoint) {
    game::raceMonitor::racing = true;
    immobilise();
    world.seconds(3.0f);
    car.body->transform.setPosition({0, -6, 0});
    world.frames(1);
    EXPECT_LT(bodyPosition().y, -5.0f);
}

TEST_F(ControllerTest, AfterTheFinishTheCarDrivesOnByItself) {
    game::raceMonitor::racing = true;
    world.frames(1);
    car.cpm->lastCp = checkpoint;
    // One lap past the total is what marks the car as finished. From then on the axes set below
    // are ignored: full torque instead of 0.7, the controller's own finishSteer, and no brake
    // although the jump axis is at 1.
    car.cpm->lap = game::raceMonitor::totallaps + 1;
    axes(-1.0f, 0.0f, 1.0f);
    for (int i = 0; i < 3; ++i) {
        world.frames(1);
        EXPECT_FLOAT_EQ(car.wheels[0]->motorTorque, car.drive->torque);
        EXPECT_FLOAT_EQ(car.wheels[0]->steerAngle, pc->finishSteer * car.drive->maxSteerAngle);
        EXPECT_FLOAT_EQ(car.wheels[2]->brakeTorque, 0.0f);
        EXPECT_FALSE(car.drive->highAccel->isPlaying());
    }
    car.body->transform.setPosition({0, -6, 0});
    world.frames(1);
    EXPECT_LT(bodyPosition().y, -5.0f) << "no respawn after the finish";
}

// Differs from race mode in two ways: the target is the checkpoint's own position without the
// 2-unit drop, and manual tilt waits one second instead of four. The half second of settling may
// count, hence the lower bound of 0.5.
TEST_F(ControllerTest, CareerPutsTheCarOnTheCheckpointItselfAfterOneSecondInEveryScheme) {
    mode(12);
    scheme(2);
    game::CheckPointMonitor::racing = true;
    world.seconds(0.5f);
    car.cpm->lastCp = checkpoint;
    const float t = world.until(
        [&] { return glm::length(bodyPosition() - checkpoint->transform.position()) < 0.05f; }, 2.0f);
    EXPECT_GT(t, 0.5f);
    EXPECT_LT(t, 1.1f);
}

TEST_F(ControllerTest, SchemePanelOpensAndEachChoiceStoresItClosesThePanelAndResumes) {
    world.frames(1);
    pc->OpenControlPanel();
    EXPECT_TRUE(race.panel->activeSelf());
    EXPECT_FALSE(career.panel->activeSelf());
    // Stands in for a paused game. Choosing a scheme must set the time scale back to 1.
    world.rt.time().timeScale = 0.0f;
    pc->SelectTiltManualControl();
    EXPECT_EQ(world.profile->getInt("Controls"), 2);
    EXPECT_FALSE(race.panel->activeSelf());
    EXPECT_FLOAT_EQ(world.rt.time().timeScale, 1.0f);
    pc->SelectTiltAutoControl();
    EXPECT_EQ(world.profile->getInt("Controls"), 1);
    pc->SelectArrowControl();
    EXPECT_EQ(world.profile->getInt("Controls"), 0);

    // The controller started in mode 11, yet the career panel opens now, so the mode is read when
    // the panel is opened and not just at the start.
    mode(12);
    pc->OpenControlPanel();
    EXPECT_TRUE(career.panel->activeSelf());
    pc->SelectArrowControl();
    EXPECT_FALSE(career.panel->activeSelf());
}

// The choice is stored in the profile and the controller reads it again each frame, so the buttons
// change without a restart.
TEST_F(ControllerTest, ASchemeChosenMidRaceTakesEffectNextFrame) {
    game::raceMonitor::racing = true;
    world.frames(1);
    EXPECT_EQ(shown(race), "left right handBrake");
    pc->SelectTiltManualControl();
    world.frames(1);
    EXPECT_EQ(shown(race), "accel brake");
}

// Same setup in a scene of another name; the fall check in the test below depends on it.
class CareerSceneTest : public ControllerTest {
protected:
    CareerSceneTest() : ControllerTest("CheckPointMode") {}
};

TEST_F(CareerSceneTest, ArrowSchemeOnTheCareerTrackIgnoresTheFallButNotTheClock) {
    mode(12);
    scheme(0);
    game::CheckPointMonitor::racing = true;
    world.seconds(0.3f);
    car.cpm->lastCp = checkpoint;
    // With gravity off the car keeps its height of -6, so only a respawn at the checkpoint, at y =
    // 6, can lift it above 0. The speed of 2 has to be removed before the stuck clock can run out.
    car.rb->setUseGravity(false);
    car.body->transform.setPosition({0, -6, 0});
    car.rb->setVelocity({0, 0, 2}); // moving, so the stuck clock keeps resetting
    world.frames(1);
    EXPECT_LT(bodyPosition().y, -5.0f);
    car.rb->setVelocity(glm::vec3(0.0f));
    immobilise();
    const float t = world.until([&] { return bodyPosition().y > 0.0f; }, 2.0f);
    EXPECT_GT(t, 0.9f);
}

} // namespace
