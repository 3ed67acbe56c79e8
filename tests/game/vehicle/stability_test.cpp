// antiRoll, flipCar, the brake zone and the stop button.
#include <gtest/gtest.h>

#include "game/input/playerController.hpp"
#include "game/vehicle/ApplyBrakes.hpp"
#include "game/vehicle/antiRoll.hpp"
#include "game/vehicle/flipCar.hpp"
#include "game/vehicle/stopCar.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

namespace {

using cartest::CarWorld;

// Two identical worlds step in lockstep; only the first has its anti-roll bar working in the measured step,
// so the difference of their velocities is what the bar pushed.
class AntiRollTwins : public ::testing::Test {
protected:
    // Each side owns a whole world, so neither car can touch or influence the other.
    struct Side {
        CarWorld world;
        game::CarParts car;
    };
    void build(const std::function<void(CarWorld&)>& ground, glm::vec3 at) {
        for (Side* s : {&a, &b}) {
            ground(s->world);
            s->car = s->world.car(0, at);
            // The components start in this frame, before the bar is switched off. From then on
            // both cars move without it until the measured step.
            s->world.frames(1);
            s->car.roll->setEnabled(false);
        }
    }
    // Both worlds must take the same number of frames. Any difference would show up as a push of
    // the bar.
    void settle(int frames) {
        a.world.frames(frames);
        b.world.frames(frames);
    }
    // The velocity change the bar adds in one physics step.
    glm::vec3 pushOfOneStep() {
        // Gravity, springs and ground contact act alike on both sides and cancel in the
        // difference. The bar stays enabled on the first car afterwards, so the worlds are no
        // longer twins and a test can measure just once.
        a.car.roll->setEnabled(true);
        a.world.frames(1);
        b.world.frames(1);
        return a.car.rb->velocity() - b.car.rb->velocity();
    }
    // The bar's vertical force per axle, by its rule, from the wheels as they stand now.
    float expectedLift(const game::CarParts& car) {
        // Has to be read before pushOfOneStep, because the step moves the wheels that the force is
        // computed from.
        float lift = 0.0f;
        const float k = car.roll->AntiRoll;
        for (auto [l, r] :
             {std::pair{car.wheels[0], car.wheels[1]}, std::pair{car.wheels[2], car.wheels[3]}}) {
            // Each grounded wheel of the axle contributes -f, and a wheel in the air contributes
            // nothing. With travels 0.4 left and 0.6 right and a stiffness of 5000, f is -1000 and
            // two grounded wheels lift by 2000 together.
            const float f = (game::antiRoll::travel(*l) - game::antiRoll::travel(*r)) * k;
            lift += (l->isGrounded() ? -f : 0.0f) + (r->isGrounded() ? -f : 0.0f);
        }
        return lift;
    }
    Side a, b;
};

TEST_F(AntiRollTwins, CentreOfMassMovesToTheMarker) {
    build([](CarWorld& w) { w.ground(); }, {0, 1, 0});
    // The centre of mass is compared with the marker's local position and with the catalog's
    // value, so the marker itself is checked too.
    EXPECT_EQ(a.car.rb->centerOfMass(), a.car.roll->centerOfMassCube->transform.localPosition());
    EXPECT_EQ(a.car.rb->centerOfMass(), cartest::catalog().cars[0].centerOfMass);
}

TEST_F(AntiRollTwins, EqualTravelPushesNothing) {
    build([](CarWorld& w) { w.ground(); }, {0, 1, 0});
    // Long enough for the springs to come to rest, so that left and right travel agree.
    settle(50);
    EXPECT_NEAR(expectedLift(a.car), 0.0f, 1.0f);
    EXPECT_LT(glm::length(pushOfOneStep()), 1e-4f);
}

TEST_F(AntiRollTwins, LeftWheelsRaisedLiftTheAxlesOnBothSides) {
    // A plank under the left wheels compresses them: the bar then lifts each axle as a whole.
    build(
        [](CarWorld& w) {
            w.ground();
            engine::Object& plank = w.scene->createObject("Plank");
            // The plank's top is at 0.04 + 0.04 = 0.08 above the ground, and it reaches from x =
            // -1.2 to -0.6, under the left wheels alone.
            plank.transform.setPosition({-0.9f, 0.04f, 0.0f});
            plank.addComponent<engine::BoxCollider>().size = {0.6f, 0.08f, 6.0f};
        },
        {0, 0.95f, 0});
    settle(1); // before the body has rolled to even the springs out
    const float lift = expectedLift(a.car);
    // A lift near zero would make the relative tolerance below meaningless.
    ASSERT_GT(lift, 50.0f) << "the left wheels are compressed more than the right ones";
    const glm::vec3 dv = pushOfOneStep();
    // Force over mass times the step length: a lift of 2000 on a mass of 1000 accelerates by 2,
    // and the step adds 2 * dt to the vertical speed.
    const float expected = lift / a.car.rb->mass() * CarWorld::dt;
    EXPECT_NEAR(dv.y, expected, 0.1f * expected);
}

TEST_F(AntiRollTwins, AWheelInTheAirCountsAsFullyOutAndOnlyItsPartnerIsPushed) {
    // The ground ends under the car's middle: the left wheels hang over the edge.
    build(
        [](CarWorld& w) {
            engine::Object& g = w.scene->createObject("HalfGround");
            // The box is 100 wide and centred at x = 50, so its edge lies at x = 0 and its top at
            // y = 0.
            g.transform.setPosition({50.0f, -0.5f, 0.0f});
            g.addComponent<engine::BoxCollider>().size = {100.0f, 1.0f, 100.0f};
        },
        {0, 1, 0});
    // A few frames are enough for the right wheels to touch down; the two checks below make sure
    // that the car really stands half over the edge.
    settle(3);
    ASSERT_FALSE(a.car.wheels[0]->isGrounded());
    ASSERT_TRUE(a.car.wheels[1]->isGrounded());
    EXPECT_FLOAT_EQ(game::antiRoll::travel(*a.car.wheels[0]), 1.0f);
    // With the left travel at 1 and the right at 0.6, for example, a stiffness of 5000 gives f =
    // 2000. The right wheel alone contributes, so the sum is -2000, a push downwards.
    const float lift = expectedLift(a.car);
    ASSERT_LT(lift, -50.0f) << "the hanging side pushes its grounded partner down";
    const glm::vec3 dv = pushOfOneStep();
    const float expected = lift / a.car.rb->mass() * CarWorld::dt;
    // The expected value is negative here, so the tolerance needs its absolute value.
    EXPECT_NEAR(dv.y, expected, 0.15f * std::abs(expected));
}

// At height 30 no wheel is grounded and every term of the rule drops out, so the twins must stay
// equal.
TEST_F(AntiRollTwins, BothWheelsInTheAirPushNothing) {
    build([](CarWorld& w) { w.ground(); }, {0, 30, 0});
    settle(2);
    EXPECT_LT(glm::length(pushOfOneStep()), 1e-5f);
}

// A car floating without gravity keeps whatever lean and speed it is given, so flipCar's clock is all that
// acts.
class FlipTest : public ::testing::Test {
protected:
    void SetUp() override {
        car = world.car(0, {0, 20, 0});
        car.rb->setUseGravity(false);
        car.rb->setAngularDrag(0.0f);
        world.frames(1);
    }
    // The spin is cleared as well, otherwise the car would turn on from the angle just set and
    // could cross the limit by itself.
    void lean(float rollDegrees, float yaw = 0.0f) {
        car.body->transform.setEulerAngles({0.0f, yaw, rollDegrees});
        car.rb->setAngularVelocity(glm::vec3(0.0f));
    }
    float height() { return car.body->transform.position().y; }
    CarWorld world;
    game::CarParts car;
};

// The two angles sit on either side of the limit: the up vector's y is 0.515 at 59 degrees and
// 0.485 at 61, with 0.5 at 60 between them.
TEST_F(FlipTest, LeaningPastSixtyDegreesCountsAsTippedButLessDoesNot) {
    lean(59.0f);
    world.seconds(3.5f);
    EXPECT_NEAR(height(), 20.0f, 0.01f) << "59 degrees is still upright";
    lean(61.0f);
    // Taken right after the lean, because the three seconds count from the moment the car is
    // tipped.
    const float start = static_cast<float>(world.rt.time().time);
    world.seconds(2.9f);
    EXPECT_NEAR(height(), 20.0f, 0.01f) << "not touched before three seconds";
    // Half a unit is midway between the old height and the lifted one, so the condition turns true
    // on the frame of the lift. A timeout gives -1, which the next check catches.
    const float t = world.until([&] { return height() > 20.5f; }, 1.0f);
    ASSERT_GT(t, 0.0f);
    EXPECT_GT(world.rt.time().time - start, 3.0);
    EXPECT_NEAR(height(), 21.0f, 0.01f) << "lifted by one unit";
    EXPECT_GT(car.body->transform.up().y, 0.99f) << "roll removed";
}

TEST_F(FlipTest, RightingKeepsHeadingAndPitch) {
    car.body->transform.setEulerAngles({10.0f, 40.0f, 170.0f});
    // Roll turns the car about its forward axis and leaves that axis alone. Comparing it therefore
    // covers heading and pitch, while the up vector shows that the roll is gone.
    const glm::vec3 forward = car.body->transform.forward();
    world.seconds(3.1f);
    EXPECT_LT(glm::length(car.body->transform.forward() - forward), 1e-3f);
    EXPECT_GT(car.body->transform.up().y, 0.5f);
}

TEST_F(FlipTest, ASlidingCarIsNotRightedUntilItSlowsDown) {
    lean(90.0f);
    car.rb->setVelocity({2.0f, 0.0f, 0.0f});
    // Five seconds is well past the three that would right a car at rest.
    world.seconds(5.0f);
    EXPECT_LT(car.body->transform.up().y, 0.1f) << "still on its side while moving faster than 1";
    car.rb->setVelocity({0.9f, 0.0f, 0.0f});
    const float t = world.until([&] { return car.body->transform.up().y > 0.5f; }, 4.0f);
    // The wait starts afresh once the car is slower than 1; the five seconds spent sliding do not
    // count towards it.
    EXPECT_GT(t, 3.0f);
    EXPECT_LT(t, 3.1f);
}

// The brake zone: the player's car is the race monitor's pCar; its forPlayerCube carries the tag the zone
// knows.
class BrakeZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        car = world.car(0, {0, 20, 0});
        car.rb->setUseGravity(false);
        car.drive->gearLength = 1.0f; // the speed measure is then the body speed itself
        monitor = &world.scene->createObject("RaceMonitor").addComponent<game::raceMonitor>();
        // The car is assigned before the first frame, in which the zone picks up the Drive it will
        // brake.
        monitor->pCar = car.root;
        engine::Object& zoneObject = world.scene->createObject("BrakeZone");
        zone = &zoneObject.addComponent<game::ApplyBrakes>();
        // Stands in for the steer buttons; the tests expect half of maxSteerAngle from it.
        world.input.setAxisOverride("Horizontal", 0.5f);
        world.frames(1);
    }
    // Lets a test report a contact directly, without physics having to bring the car into the
    // zone. The other object is the one field filled in.
    engine::Contact touching(engine::Object& o) {
        engine::Contact c;
        c.other = &o;
        return c;
    }
    void at(float speed) { car.rb->setVelocity({0.0f, 0.0f, speed}); }

    CarWorld world;
    game::CarParts car;
    game::raceMonitor* monitor = nullptr;
    game::ApplyBrakes* zone = nullptr;
};

TEST_F(BrakeZoneTest, BrakesThePlayerCarAtFiftyButNotBelow) {
    ASSERT_EQ(zone->ds, car.drive);
    // Puts some throttle on first, so that a motor torque of zero later proves the zone took it
    // off.
    car.drive->Go(0.3f, 0.0f, 0.0f);
    at(49.9f);
    zone->onTriggerStay(touching(*car.forPlayerCube));
    EXPECT_FALSE(world.sink->contains("Triggerd"));
    EXPECT_FLOAT_EQ(car.wheels[2]->brakeTorque, 0.0f);

    at(50.0f);
    // The measure must be exactly 50 here, since the test is about the limit itself being
    // included.
    ASSERT_EQ(car.drive->currentSpeed(), 50.0f);
    zone->onTriggerStay(touching(*car.forPlayerCube));
    zone->onTriggerStay(touching(*car.forPlayerCube));
    EXPECT_EQ(world.sink->count("Triggerd"), 1u) << "braked on both reports, written at most once a second";
    // The zone brakes with an input of 20, which Go passes on unclamped, so the torque is twenty
    // times the car's maximum.
    EXPECT_FLOAT_EQ(car.wheels[2]->brakeTorque, 20.0f * car.drive->maxBrakeTorque);
    EXPECT_FLOAT_EQ(car.wheels[3]->brakeTorque, 20.0f * car.drive->maxBrakeTorque);
    EXPECT_FLOAT_EQ(car.wheels[0]->motorTorque, 0.0f);
    EXPECT_FLOAT_EQ(car.wheels[0]->steerAngle, 0.5f * car.drive->maxSteerAngle)
        << "the steer buttons still steer";
}

TEST_F(BrakeZoneTest, OnlyTheTagOfThePlayersMarkerCounts) {
    at(80.0f);
    zone->onTriggerStay(touching(*car.body)); // tagged "car"
    EXPECT_FALSE(world.sink->contains("Triggerd"));
}

TEST_F(BrakeZoneTest, LeavingReleasesTheBrakeAndTheThrottle) {
    at(80.0f);
    zone->onTriggerStay(touching(*car.forPlayerCube));
    // No frame runs in between, so the release has to come from the exit report itself.
    zone->onTriggerExit(touching(*car.forPlayerCube));
    EXPECT_FLOAT_EQ(car.wheels[2]->brakeTorque, 0.0f);
    EXPECT_FLOAT_EQ(car.wheels[0]->motorTorque, 0.0f);
    EXPECT_FLOAT_EQ(car.wheels[0]->steerAngle, 0.5f * car.drive->maxSteerAngle);
}

TEST_F(BrakeZoneTest, WithoutARaceMonitorNothingHappens) {
    monitor->object().destroy(); // gone at the end of this frame
    // The object still exists for the rest of the first frame; in the second one the zone finds no
    // monitor and drops its Drive.
    world.frames(2);
    EXPECT_EQ(zone->ds, nullptr);
    at(80.0f);
    zone->onTriggerStay(touching(*car.forPlayerCube));
    EXPECT_FALSE(world.sink->contains("Triggerd"));
}

TEST(BrakeZoneDriveThrough, ThePlayersCarIsBrakedEveryStepInsideTheZone) {
    CarWorld world;
    world.ground();
    game::CarParts car = world.car(0, {0, 1, -60});
    car.forPlayerCube->setActive(true); // the player's controller shows it
    auto& monitor = world.scene->createObject("RaceMonitor").addComponent<game::raceMonitor>();
    monitor.pCar = car.root;
    engine::Object& zoneObject = world.scene->createObject("BrakeZone");
    // The zone spans z = -5 to 5 and y = 0 to 4, and the car starts 60 units before its centre.
    zoneObject.transform.setPosition({0, 2, 0});
    auto& box = zoneObject.addComponent<engine::BoxCollider>();
    box.size = {14, 4, 10};
    box.isTrigger = true;
    zoneObject.addComponent<game::ApplyBrakes>();
    world.seconds(0.5f);
    car.rb->setVelocity({0, 0, 25}); // 90 km/h, speed measure 75
    std::uint64_t steps = 0;
    // Ends when the car is past the zone or nearly stopped. The condition runs once per frame and
    // a frame is one physics step, so the counter measures the time driven.
    world.until(
        [&] {
            ++steps;
            return car.body->transform.position().z > 10.0f || glm::length(car.rb->velocity()) < 1.0f;
        },
        6.0f);
    const std::size_t written = world.sink->count("Triggerd");
    EXPECT_GE(written, 1u);
    // The extra one is for the line written on entry: over 3 seconds, lines at 0, 1, 2 and 3 make
    // four at most.
    EXPECT_LE(written, static_cast<std::size_t>(steps * engine::kPhysicsStep) + 1u) << "at most once a second";
    EXPECT_LT(glm::length(car.rb->velocity()), 20.0f) << "the zone slowed the car";
}

TEST(StopCar, StopsThePlayersCarDeadAndLeavesItsSpin) {
    CarWorld world;
    world.ground();
    game::CarParts player = world.car(0, {0, 1, 0});
    game::CarParts other = world.car(1, {10, 1, 0});
    // The enabled player controller marks this car as the player's; the second car is left as it
    // was built.
    player.controller->setEnabled(true);
    engine::Object& button = world.scene->createObject("StopCar");
    auto& stop = button.addComponent<game::stopCar>();
    world.frames(2);
    // Set after the frames and with none following, so the exact comparisons below see nothing but
    // the button's effect.
    player.rb->setVelocity({3, 1, 4});
    player.rb->setAngularVelocity({0, 0.5f, 0});
    other.rb->setVelocity({0, 0, 5});
    stop.pointerDown(engine::UiPointerEvent{});
    EXPECT_EQ(player.rb->velocity(), glm::vec3(0.0f));
    EXPECT_NEAR(player.rb->angularVelocity().y, 0.5f, 1e-5f);
    EXPECT_EQ(other.rb->velocity(), glm::vec3(0, 0, 5)) << "a computer car is not the stop button's";
}

} // namespace
