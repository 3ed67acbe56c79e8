// How every car of the catalog feels, on flat ground with fixed steps: acceleration, top speed, brakes,
// cornering, skids, righting after a roll and holding on a slope.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/mathf.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

namespace {

using cartest::CarWorld;
using cartest::kmh;

// Cars start at one end of the 2 km test ground so that even the fastest has room to reach its top speed.
const glm::vec3 kStart{0.0f, 1.0f, -900.0f};

class Handling : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        ASSERT_TRUE(cartest::catalog().ok) << cartest::catalog().error;
        world.ground();
        car = world.car(GetParam(), kStart);
        driver = &car.root->addComponent<cartest::ScriptedDriver>();
        world.seconds(0.5f); // settle on the springs
    }
    // Drives with a function of the drive, after the physics of each frame, as a controller does.
    void drive(std::function<void(game::Drive&)> f) { driver->drive = std::move(f); }
    // Full throttle up to a speed, then holds it with a simple throttle rule.
    void cruiseAt(float targetKmh, float steer = 0.0f) {
        drive([this, targetKmh, steer](game::Drive& d) {
            const float a = std::clamp((targetKmh - kmh(car)) * 0.25f, 0.0f, 1.0f);
            d.Go(a, steer, 0.0f);
            d.CheckForSkid();
            if (measuring) skids = std::max(skids, d.numSkidding);
        });
    }
    void reach(float targetKmh) {
        cruiseAt(targetKmh);
        ASSERT_GE(world.until([&] { return kmh(car) >= targetKmh - 0.5f; }, 30.0f), 0.0f) << targetKmh;
    }
    float horizontalHeading() {
        const glm::vec3 f = car.body->transform.forward();
        return std::atan2(f.x, f.z) * 57.2957795f;
    }

    CarWorld world;
    game::CarParts car;
    cartest::ScriptedDriver* driver = nullptr;
    bool measuring = false;
    int skids = 0;
};

TEST_P(Handling, FullThrottleReaches100InThreeToNineSeconds) {
    drive([](game::Drive& d) { d.Go(1.0f, 0.0f, 0.0f); });
    const float t = world.until([&] { return kmh(car) >= 100.0f; }, 12.0f);
    EXPECT_GE(t, 3.0f);
    EXPECT_LE(t, 9.0f);
}

TEST_P(Handling, FullThrottleHoldsAtTheTopSpeed) {
    game::Drive& d = *car.drive;
    drive([](game::Drive& dr) { dr.Go(1.0f, 0.0f, 0.0f); });
    ASSERT_GE(world.until([&] { return d.currentSpeed() >= d.maxSpeed; }, 30.0f), 0.0f)
        << "the top speed must be reachable";
    world.seconds(0.5f);
    double sum = 0.0;
    float low = 1e9f, high = 0.0f;
    const int frames = 200;
    for (int i = 0; i < frames; ++i) {
        world.frames(1);
        const float s = d.currentSpeed();
        sum += s;
        low = std::min(low, s);
        high = std::max(high, s);
    }
    // The cut keeps the speed at the top; the suspension's small hops at speed add a little either way.
    EXPECT_NEAR(sum / frames, d.maxSpeed, 0.015 * d.maxSpeed);
    EXPECT_GE(low, 0.96f * d.maxSpeed);
    EXPECT_LE(high, 1.04f * d.maxSpeed);
}

TEST_P(Handling, BrakingFrom100StopsWithin60MetresAndSkids) {
    reach(100.0f);
    int brakingSkids = 0;
    drive([&](game::Drive& d) {
        d.Go(0.0f, 0.0f, 1.0f);
        d.CheckForSkid();
        brakingSkids = std::max(brakingSkids, d.numSkidding);
    });
    const glm::vec3 from = car.body->transform.position();
    ASSERT_GE(world.until([&] { return glm::dot(car.rb->velocity(), car.body->transform.forward()) < 0.2f; },
                          15.0f),
              0.0f);
    const glm::vec3 travelled = car.body->transform.position() - from;
    EXPECT_LE(glm::length(glm::vec2(travelled.x, travelled.z)), 60.0f);
    EXPECT_GT(brakingSkids, 0) << "locked rear wheels count as skidding";
}

TEST_P(Handling, FullSteerAt60TurnsWithoutRollingOver) {
    reach(60.0f);
    const float heading0 = horizontalHeading();
    float lowestUp = 1.0f, turned = 0.0f, last = heading0;
    cruiseAt(60.0f, 1.0f);
    for (int i = 0; i < 250; ++i) {
        world.frames(1);
        lowestUp = std::min(lowestUp, car.body->transform.up().y);
        const float h = horizontalHeading();
        turned += engine::mathf::deltaAngle(last, h);
        last = h;
    }
    EXPECT_GT(lowestUp, 0.8f) << "the car stays on its wheels";
    EXPECT_GT(turned, 90.0f) << "full right steer turns the car right";
}

TEST_P(Handling, HandbrakeTurnSkids) {
    reach(55.0f);
    int turnSkids = 0;
    drive([&](game::Drive& d) {
        d.Go(0.0f, 1.0f, 1.0f);
        d.CheckForSkid();
        turnSkids = std::max(turnSkids, d.numSkidding);
    });
    world.seconds(1.0f);
    EXPECT_GT(turnSkids, 0);
}

TEST_P(Handling, SteadyCruisingAndGentleCornersDoNotSkid) {
    reach(60.0f);
    world.seconds(1.0f);
    measuring = true;
    world.seconds(3.0f);
    EXPECT_EQ(skids, 0) << "straight at 60 km/h";
    cruiseAt(50.0f, 0.15f);
    measuring = false;
    world.seconds(1.0f);
    measuring = true;
    world.seconds(3.0f);
    EXPECT_EQ(skids, 0) << "gentle corner at 50 km/h";
}

TEST_P(Handling, SlopeWithTheBrakeHeldDoesNotCreep) {
    CarWorld hill;
    const float pitch = -std::atan(0.1f) * 57.2957795f; // 10 % uphill towards +Z
    engine::Object& slope = hill.scene->createObject("Slope");
    slope.transform.setEulerAngles({pitch, 0.0f, 0.0f});
    slope.transform.setPosition({0.0f, -0.5f, 0.0f});
    slope.addComponent<engine::BoxCollider>().size = {200.0f, 1.0f, 200.0f};
    game::CarParts parked = hill.car(GetParam(), {0.0f, 1.2f, 0.0f});
    parked.root->transform.setEulerAngles({pitch, 0.0f, 0.0f});
    parked.root->addComponent<cartest::ScriptedDriver>().drive = [](game::Drive& d) {
        d.Go(0.0f, 0.0f, 1.0f);
    };
    hill.seconds(2.0f);
    const glm::vec3 settled = parked.body->transform.position();
    hill.seconds(8.0f);
    EXPECT_LT(glm::length(parked.body->transform.position() - settled), 0.05f);
}

// Dropped on its roof from just above the ground, the car lies still and is righted once three seconds have
// passed since it last moved; the heading it had is kept.
TEST_P(Handling, UpsideDownIsRightedJustAfterThreeSeconds) {
    CarWorld drop;
    drop.ground();
    const float yaw = 30.0f;
    game::CarParts flipped = drop.car(GetParam(), {0.0f, 0.0f, 0.0f});
    const float roofAbove = 0.5f * cartest::catalog().cars[GetParam()].bodySize.y + 0.05f;
    flipped.root->transform.setPosition({0.0f, roofAbove, 0.0f});
    flipped.root->transform.setEulerAngles({0.0f, yaw, 180.0f});
    const float righted = drop.until([&] { return flipped.body->transform.up().y > 0.5f; }, 6.0f);
    EXPECT_GT(righted, 3.0f);
    EXPECT_LT(righted, 3.6f);
    const glm::vec3 f = flipped.body->transform.forward();
    EXPECT_NEAR(std::atan2(f.x, f.z) * 57.2957795f, yaw, 3.0f);
}

std::string carName(const ::testing::TestParamInfo<int>& info) {
    return cartest::catalog().cars.at(info.param).key;
}

INSTANTIATE_TEST_SUITE_P(EveryCar, Handling,
                         ::testing::Range(0, static_cast<int>(cartest::catalog().cars.size())), carName);

} // namespace
