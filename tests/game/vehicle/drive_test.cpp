// Drive: input clamps, brake lights, the top-speed cut, gears and pitch, and the skid rules.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/render/particle_system.hpp"
#include "game/race/pauseGame.hpp"
#include "tests/game/vehicle/car_fixture.hpp"

namespace {

using cartest::CarWorld;

// Puts one catalog car on flat ground, calls its Drive directly and reads back wheels, lamps, rpm
// and pitch. SetUp builds the ground and the car and runs two frames; after that no test steps the
// world, so what is read is the immediate result of the call under test. Body speed is written
// straight to the rigid body instead of being driven up to. EngineSoundTest adds a fixed pitch
// range on top of this setup, while the skid rule is checked on bare wheel hits without a car.
class DriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.ground();
        car = world.car(0);
        world.frames(2); // starts run, the body is built
    }
    game::Drive& drive() { return *car.drive; }
    engine::WheelCollider& wheel(int i) { return *car.wheels[i]; }
    // Both helpers ask for both lamps to agree. With one lamp lit and the other dark, lightsOn and
    // lightsOff are both false, which is why the table test checks the two of them.
    bool lightsOn() { return drive().leftbrakeLight->activeSelf() && drive().rightbrakeLight->activeSelf(); }
    bool lightsOff() {
        return !drive().leftbrakeLight->activeSelf() && !drive().rightbrakeLight->activeSelf();
    }

    CarWorld world;
    game::CarParts car;
};

TEST_F(DriveTest, StartMakesFourStoppedSmokeClonesAndHidesTheBrakeLights) {
    for (engine::ParticleSystem* smoke : drive().skidSmoke) {
        ASSERT_NE(smoke, nullptr);
        EXPECT_FALSE(smoke->isPlaying());
        EXPECT_EQ(smoke->object().parent(), nullptr) << "the clones stand free in the scene";
    }
    EXPECT_TRUE(lightsOff());
}

// The first three values go into Go. The next three are the expected results as factors of the
// car's own torque, maxSteerAngle and maxBrakeTorque, so the table does not depend on the
// catalog's figures.
struct GoCase {
    float accel, steer, brake;
    float motor, steerAngle, brakeTorque;
    bool lights;
};

class DriveGoTable : public DriveTest, public ::testing::WithParamInterface<GoCase> {};

TEST_P(DriveGoTable, ClampsThrottleAndSteerButNotTheBrake) {
    const GoCase c = GetParam();
    drive().Go(c.accel, c.steer, c.brake);
    const float torque = drive().torque, steer = drive().maxSteerAngle, brake = drive().maxBrakeTorque;
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(wheel(i).motorTorque, c.motor * torque) << "wheel " << i;
    EXPECT_FLOAT_EQ(wheel(0).steerAngle, c.steerAngle * steer);
    EXPECT_FLOAT_EQ(wheel(1).steerAngle, c.steerAngle * steer);
    EXPECT_FLOAT_EQ(wheel(2).steerAngle, 0.0f) << "rear wheels never steer";
    EXPECT_FLOAT_EQ(wheel(0).brakeTorque, 0.0f) << "front wheels are never braked";
    EXPECT_FLOAT_EQ(wheel(2).brakeTorque, c.brakeTorque * brake);
    EXPECT_FLOAT_EQ(wheel(3).brakeTorque, c.brakeTorque * brake);
    EXPECT_EQ(lightsOn(), c.lights);
    EXPECT_EQ(lightsOff(), !c.lights);
}

// The first row asks for throttle 5 and steer -3 and expects factors 1 and -1. The brake rows show
// 2 and -1 passing through unchanged, and a negative brake still lights the lamps.
INSTANTIATE_TEST_SUITE_P(Inputs, DriveGoTable,
                         ::testing::Values(GoCase{5, -3, 0, 1, -1, 0, false}, GoCase{0, 0, 2, 0, 0, 2, true},
                                           GoCase{0, 0, -1, 0, 0, -1, true},
                                           GoCase{1, 0.5f, 0, 1, 0.5f, 0, false},
                                           GoCase{-1, 0, 0.25f, -1, 0, 0.25f, true},
                                           GoCase{-0.3f, 1.5f, 0, -0.3f, 1, 0, false}));

// No frame runs between Go and the comparison, so the meshes must already be in place when Go
// returns.
TEST_F(DriveTest, WheelMeshesFollowTheWheelPoses) {
    drive().Go(0, 1, 0);
    for (int i = 0; i < 4; ++i) {
        glm::vec3 pos;
        glm::quat rot;
        wheel(i).getWorldPose(pos, rot);
        // A quaternion and its negative describe the same rotation, hence the absolute dot
        // product. It equals the cosine of half the angle between them, so 0.9999 allows about 1.6
        // degrees.
        EXPECT_LT(glm::length(drive().Wheels[i]->transform.position() - pos), 1e-4f);
        EXPECT_GT(std::abs(glm::dot(drive().Wheels[i]->transform.rotation(), rot)), 0.9999f);
    }
}

TEST_F(DriveTest, TopSpeedCutsTheMotorBothWaysWhileSteerAndBrakeStillAct) {
    // Inverts currentSpeed, which is body speed times gearLength. The factor 1.001 below keeps the
    // measure above maxSpeed despite float rounding.
    const float bodySpeed = drive().maxSpeed / drive().gearLength;
    car.rb->setVelocity({0.0f, 0.0f, bodySpeed * 1.001f});
    EXPECT_GE(drive().currentSpeed(), drive().maxSpeed);
    for (float accel : {1.0f, -1.0f}) {
        drive().Go(accel, -0.5f, 1.0f);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(wheel(i).motorTorque, 0.0f) << "accel " << accel;
        EXPECT_FLOAT_EQ(wheel(0).steerAngle, -0.5f * drive().maxSteerAngle);
        EXPECT_FLOAT_EQ(wheel(2).brakeTorque, drive().maxBrakeTorque);
    }
    // One percent under the limit, full throttle gives full torque again: the cut leaves nothing
    // latched.
    car.rb->setVelocity({0.0f, 0.0f, bodySpeed * 0.99f});
    drive().Go(1.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(wheel(0).motorTorque, drive().torque);
}

TEST_F(DriveTest, CurrentSpeedIsBodySpeedTimesGearLength) {
    // The velocity (3, 0, 4) has length 5, so a measure of 15 means a gearLength of 3 here.
    car.rb->setVelocity({3.0f, 0.0f, 4.0f});
    EXPECT_FLOAT_EQ(drive().currentSpeed(), 15.0f);
    drive().gearLength = 1.0f;
    EXPECT_FLOAT_EQ(drive().currentSpeed(), 5.0f);
}

// Engine sound on a frame of known length, at a chosen speed ratio, with Drive's own pitch range (each car
// of the catalog brings its own).
class EngineSoundTest : public DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        // With 1 and 6 the expected pitch is (1 + 5 * rpm) * 0.25, which runs from 0.25 at rpm 0
        // to 1.5 at rpm 1.
        drive().lowPitch = 1.0f;
        drive().highPitch = 6.0f;
    }
    // The ratio is currentSpeed over maxSpeed. Each call computes the sound once, so it counts as
    // one frame for the gear changes.
    void soundAt(float ratio) {
        car.rb->setVelocity({0.0f, 0.0f, ratio * drive().maxSpeed / drive().gearLength});
        drive().CalculateEngineSound();
    }
    float pitch() { return drive().highAccel->pitch(); }
};

// Gear 1 of 5 starts at rpm 1/5 = 0.2, giving pitch (1 + 5 * 0.2) * 0.25 = 0.5. The gear drops
// after that calculation, so the new gear shows in rpm and pitch from the second call on.
TEST_F(EngineSoundTest, ACarAtRestComputesWithGearOneOnceThenDropsToGearZero) {
    drive().currentGear = 1;
    drive().currentGearPerc = 0.0f;
    car.rb->setVelocity(glm::vec3(0.0f));
    drive().CalculateEngineSound();
    EXPECT_FLOAT_EQ(drive().rpm, 0.2f);
    EXPECT_FLOAT_EQ(pitch(), 0.5f);
    EXPECT_EQ(drive().currentGear, 0);
    drive().CalculateEngineSound();
    EXPECT_FLOAT_EQ(drive().rpm, 0.0f);
    EXPECT_FLOAT_EQ(pitch(), 0.25f);
    EXPECT_EQ(drive().currentGear, 0) << "gear 0 never falls";
}

TEST_F(EngineSoundTest, GearsClimbOneAtATimeAndStopAtTheTopGear) {
    drive().currentGear = 0;
    for (int frame = 1; frame <= 10; ++frame) {
        soundAt(1.5f); // far past the top speed
        EXPECT_EQ(drive().currentGear, std::min(frame, drive().numGears - 1));
    }
    EXPECT_LE(pitch(), drive().highPitch * 0.25f);
}

TEST_F(EngineSoundTest, GearPercentFollowsTheBandSmoothedByFrameTime) {
    drive().currentGear = 2; // band 0.4 .. 0.6
    drive().currentGearPerc = 0.0f;
    // Set by hand because no frame runs here to set it.
    world.rt.time().deltaTime = 0.1f; // factor 0.5
    soundAt(0.5f);                    // half way through the band
    // The percentage moves from 0 towards 0.5 by the factor 0.5, giving 0.25. The rpm is then 0.4
    // + 0.6 * 0.25 = 0.55 and the pitch (1 + 2.75) * 0.25 = 0.9375.
    EXPECT_NEAR(drive().currentGearPerc, 0.25f, 1e-5f);
    EXPECT_NEAR(drive().rpm, 0.4f + 0.6f * 0.25f, 1e-5f);
    EXPECT_EQ(drive().currentGear, 2);
    EXPECT_NEAR(pitch(), (1.0f + 5.0f * drive().rpm) * 0.25f, 1e-5f);
}

TEST_F(EngineSoundTest, GearFallsWhenTheSpeedDropsBelowItsBand) {
    drive().currentGear = 3;
    // A ratio of 0.1 belongs to gear 0, yet a single call takes the car from gear 3 no further
    // than gear 2.
    soundAt(0.1f);
    EXPECT_EQ(drive().currentGear, 2) << "one gear per frame";
}

// The limits are 0.7 forward and 0.5 sideways, on the magnitude of the slip. Reaching either is
// enough, and two slips just below their limits do not add up to a skid.
TEST(DriveSkidRule, ThresholdsCountAtExactly) {
    struct Case {
        float forward, sideways;
        bool skids;
    };
    const Case cases[] = {{0.7f, 0.0f, true},  {0.69f, 0.0f, false}, {-0.7f, 0.0f, true},
                          {0.0f, 0.5f, true},  {0.0f, 0.49f, false}, {0.0f, -0.5f, true},
                          {-1.0f, 0.0f, true}, {0.69f, 0.49f, false}};
    for (const Case& c : cases) {
        engine::WheelHit hit;
        hit.forwardSlip = c.forward;
        hit.sidewaysSlip = c.sideways;
        EXPECT_EQ(game::Drive::isSkidding(hit), c.skids) << c.forward << " / " << c.sideways;
    }
}

} // namespace
