// AiController: steering, corner braking and throttle, the tracker's look-ahead, recovery, boost and finish.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "ai_fixture.hpp"

using ai_test::AiFixture;
using ai_test::BareCar;

namespace {

struct InputCase {
    float angle, ratio;
    float accel, steer, brake;
};

class Inputs : public ::testing::TestWithParam<InputCase> {};

} // namespace

TEST_P(Inputs, FollowTheDefaultSensitivities) {
    const InputCase& c = GetParam();
    game::AiController ai;
    game::AiInputs in = ai.inputsFor(c.angle, c.ratio);
    EXPECT_NEAR(in.accel, c.accel, 1e-5f);
    EXPECT_NEAR(in.steer, c.steer, 1e-5f);
    EXPECT_NEAR(in.brake, c.brake, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedNumbers, Inputs,
    ::testing::Values(InputCase{45, 0.5f, 0.15f, 0.45f, 0.775f},   // a bend to the right at half speed
                      InputCase{-45, 0.5f, 0.15f, -0.45f, 0.775f}, // the same to the left
                      InputCase{4, 0.5f, 1.0f, 0.04f, 0.0f},       // nearly straight: no brake, full throttle
                      InputCase{180, 0.5f, 0.0f, 1.0f, 1.55f}, // straight behind: brake above 1, no throttle
                      InputCase{100, 0.0f, 1.0f, 1.0f, 0.0f},  // steer saturates at 100 degrees
                      InputCase{60, 0.1f, 1.0f, 0.6f, 0.0f},   // slow: never brakes in bends
                      InputCase{60, 0.2f, 1.0f, 0.6f, 0.8133333f}, // never lifts at 0.2 or less
                      InputCase{60, 0.21f, 0.1f, 0.6f, 0.8206667f}));

TEST_F(AiFixture, TrackerAdvancesAtExactlyTheLookAheadAndWaitsBeyondIt) {
    BareCar car = makeCar();
    car.ai->circuit = &makeCircuit({{0, 0, 100}});
    engine::Object& tracker = *car.ai->tracker;

    tracker.transform.setPosition({0, 0, 15});
    car.ai->progressTracker();
    EXPECT_NEAR(tracker.transform.position().z, 17.0f, 1e-4f);

    tracker.transform.setPosition({0, 0, 15.01f});
    car.ai->progressTracker();
    EXPECT_FLOAT_EQ(tracker.transform.position().z, 15.01f);
}

TEST_F(AiFixture, SingleWaypointCircuitKeepsHeadingForIt) {
    BareCar car = makeCar();
    car.ai->circuit = &makeCircuit({{0, 0, 5.5f}});
    engine::Object& tracker = *car.ai->tracker;
    tracker.transform.setPosition({0, 0, 0});
    car.ai->progressTracker(); // z 2
    car.ai->progressTracker(); // z 4
    car.ai->progressTracker(); // z 6: within 1 unit, the index wraps back to the same waypoint
    EXPECT_EQ(car.ai->currentTrackerWp, 0);
    EXPECT_NEAR(tracker.transform.position().z, 6.0f, 1e-4f);
    car.ai->progressTracker(); // turns back towards it
    EXPECT_NEAR(tracker.transform.position().z, 4.0f, 1e-4f);
    EXPECT_EQ(car.ai->currentTrackerWp, 0);
}

TEST_F(AiFixture, TrackerStartsOnTheBodyWhereverTheCarWasPlaced) {
    BareCar car = makeCar();
    car.root->transform.setPosition({30, 0, -12});
    frames(1);
    EXPECT_NEAR(glm::distance(car.ai->tracker->transform.position(), glm::vec3(30, 0, -12)), 0.0f, 1e-4f);
    EXPECT_GE(car.ai->finishSteer, -1.0f);
    EXPECT_LE(car.ai->finishSteer, 1.0f);
}

TEST_F(AiFixture, WaitsWithoutInputBeforeTheStart) {
    BareCar car = makeCar();
    makeCircuit({{20, 0, 20}});
    frames(10);
    EXPECT_FLOAT_EQ(car.wheels[0]->motorTorque, 0.0f);
    EXPECT_FLOAT_EQ(car.wheels[0]->steerAngle, 0.0f);
    EXPECT_NEAR(car.ai->lastTimeMoving, rt.time().time, 1e-4);
    ASSERT_NE(car.ai->circuit, nullptr); // found by its tag
}

TEST_F(AiFixture, SteersTowardsTheTrackerThroughDriveGo) {
    BareCar car = makeCar();
    car.ai->circuit = &makeCircuit({{100, 0, 100}});
    frames(1);
    game::raceMonitor::racing = true;
    // The tracker's first step from the body heads 45 degrees right; at rest neither brake nor lift.
    frames(1);
    glm::vec3 local = car.body->transform.inverseTransformPoint(car.ai->tracker->transform.position());
    EXPECT_NEAR(glm::degrees(std::atan2(local.x, local.z)), 45.0f, 0.5f);
    EXPECT_NEAR(car.wheels[0]->steerAngle, 0.45f * car.drive->maxSteerAngle, 0.2f);
    EXPECT_NEAR(car.wheels[0]->motorTorque, car.drive->torque, 1e-3f);
    EXPECT_FLOAT_EQ(car.wheels[2]->brakeTorque, 0.0f);
}

TEST_F(AiFixture, StuckJustOverTwoSecondsIsPutBackAboveTheLastCheckpoint) {
    BareCar car = makeCar();
    car.ai->circuit = &makeCircuit({{0, 0, 50}});
    engine::Object& cp = scene().createObject("3");
    cp.transform.setPosition({10, 0, 20});
    cp.transform.setEulerAngles({0, 90, 0});
    car.cpm->lastCp = &cp;
    frames(1);
    game::raceMonitor::racing = true;
    const double started = rt.time().time;
    while (rt.time().time < started + 1.98) frames(1);
    EXPECT_NEAR(glm::length(car.body->transform.position()), 0.0f, 1e-3f); // not yet
    frames(3);                                                             // just past 2 s
    EXPECT_NEAR(glm::distance(car.body->transform.position(), glm::vec3(10, 0.5f, 20)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(car.ai->tracker->transform.position(), glm::vec3(10, 0, 20)), 0.0f, 1e-3f);
    EXPECT_NEAR(car.body->transform.eulerAngles().y, 90.0f, 1e-2f);
    EXPECT_NEAR(car.ai->tracker->transform.eulerAngles().y, 90.0f, 1e-2f);
}

// Put back at a checkpoint far behind the waypoint it was after, the tracker heads on from the checkpoint:
// chasing the old waypoint it would cut across the infield and the car would be stuck there again.
TEST_F(AiFixture, PutBackTheTrackerHeadsForTheWaypointAheadOfTheCheckpoint) {
    BareCar car = makeCar();
    car.ai->circuit = &makeCircuit({{0, 0, 50}, {50, 0, 100}, {100, 0, 50}, {50, 0, 0}});
    engine::Object& cp = scene().createObject("3");
    cp.transform.setPosition({100, 0, 80}); // on the third leg, facing down it (-Z)
    cp.transform.setEulerAngles({0, 180, 0});
    car.cpm->lastCp = &cp;
    frames(1);
    game::raceMonitor::racing = true;
    car.ai->currentTrackerWp = 0;
    car.ai->lastTimeMoving = static_cast<float>(rt.time().time) - 3.0f; // stuck for 3 s
    frames(1);
    ASSERT_NEAR(glm::distance(car.body->transform.position(), glm::vec3(100, 0.5f, 80)), 0.0f, 1e-3f);
    EXPECT_EQ(car.ai->currentTrackerWp, 2) << "the waypoint ahead of the checkpoint, not the one behind it";
}

TEST_F(AiFixture, FallenCarIsPutBackAtOnceButNotBeforeTheFirstCheckpoint) {
    BareCar car = makeCar();
    car.ai->circuit = &makeCircuit({{0, 0, 50}});
    frames(1);
    game::raceMonitor::racing = true;
    car.body->transform.setPosition({0, -6, 0});
    frames(1);
    EXPECT_LT(car.body->transform.position().y, -5.0f); // no checkpoint yet: it stays where it is

    engine::Object& cp = scene().createObject("0");
    cp.transform.setPosition({4, 1, 4});
    car.cpm->lastCp = &cp;
    frames(1);
    EXPECT_NEAR(glm::distance(car.body->transform.position(), glm::vec3(4, 1.5f, 4)), 0.0f, 1e-3f);
}

TEST_F(AiFixture, ClimbingTriplesTorqueForTheFrameOnly) {
    BareCar car = makeCar();
    car.ai->circuit = &makeCircuit({{0, 0, -50}});   // behind the car
    car.root->transform.setEulerAngles({-10, 0, 0}); // nose up
    frames(1);
    game::raceMonitor::racing = true;
    frames(1);
    EXPECT_NEAR(car.wheels[0]->motorTorque, 3.0f * 200.0f, 1e-3f);
    EXPECT_FLOAT_EQ(car.wheels[2]->brakeTorque, 0.0f);
    EXPECT_FLOAT_EQ(car.drive->torque, 200.0f);

    car.root->transform.setEulerAngles({0, 0, 0}); // level again
    frames(1);
    EXPECT_LE(car.wheels[0]->motorTorque, 200.0f + 1e-3f);
}

TEST_F(AiFixture, FinishedCarDrivesOnWithItsFinishSteer) {
    BareCar car = makeCar();
    car.ai->circuit = &makeCircuit({{0, 0, 50}});
    frames(1);
    game::raceMonitor::racing = true;
    car.cpm->lap = game::raceMonitor::totallaps + 1;
    const glm::vec3 trackerBefore = car.ai->tracker->transform.position();
    frames(1);
    EXPECT_NEAR(car.wheels[0]->steerAngle, car.ai->finishSteer * car.drive->maxSteerAngle, 1e-4f);
    EXPECT_NEAR(car.wheels[0]->motorTorque, car.drive->torque, 1e-3f);
    EXPECT_EQ(car.ai->tracker->transform.position(), trackerBefore);
}

TEST_F(AiFixture, AvoidanceSteersAlongTheTrackersRightAxisUntilAvoidTime) {
    BareCar car = makeCar();
    car.ai->circuit = &makeCircuit({{0, 0, 100}});
    frames(1);
    game::raceMonitor::racing = true;
    car.avoid->avoidPath = -1.0f;
    car.avoid->avoidTime = static_cast<float>(rt.time().time) + 0.5f;
    frames(1);
    EXPECT_NEAR(car.wheels[0]->steerAngle, -0.9f * car.drive->maxSteerAngle, 0.05f); // -90 degrees
    frames(static_cast<int>(0.6f / kStep));
    EXPECT_NEAR(car.wheels[0]->steerAngle, 0.0f, 0.05f); // back on the tracker straight ahead
}

TEST_F(AiFixture, AvoidanceSideHoldsWhicheverWayTheTrackRuns) {
    // Heading -Z, as on the far side of a loop: "left" is still the car's own left.
    BareCar car = makeCar();
    car.root->transform.setEulerAngles({0, 180, 0});
    car.ai->circuit = &makeCircuit({{0, 0, -100}});
    frames(1);
    game::raceMonitor::racing = true;
    frames(1); // the tracker now faces -Z as well
    car.avoid->avoidPath = -1.0f;
    car.avoid->avoidTime = static_cast<float>(rt.time().time) + 0.5f;
    frames(1);
    EXPECT_NEAR(car.wheels[0]->steerAngle, -0.9f * car.drive->maxSteerAngle, 0.05f);
}
