// The wheel model on a four-wheel rig: rest, drive, lock-up, slides, slope hold, pose and contact geometry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "physics_fixture.hpp"
#include "wheel_rig.hpp"

using namespace engine;
using physics_test::makeWheelRig;
using physics_test::PhysicsFixture;
using physics_test::WheelRig;

namespace {

// The mounts sit level with the body's origin, so this height is the wheel radius plus half the
// suspension travel: 0.34 + 0.5 × 0.25 = 0.465, rounded up.
constexpr float kRestHeight = 0.47f; // body origin above flat ground with the wheels at their target travel

// Holds one car for the test. The rig's pointers are null until place() fills them, so place() has
// to come before drive(), runWatching() or speedUpTo(). The ground is left to each test, since not
// every test wants one.
struct RigFixture : PhysicsFixture {
    WheelRig rig;
    void place(glm::vec3 pos = {0.0f, kRestHeight, 0.0f}, float yaw = 0.0f) {
        rig = makeWheelRig(scene(), pos, yaw);
    }
    // Largest |slip| over the four wheels (or the listed ones) while running.
    struct Peak {
        float forward = 0.0f;
        float sideways = 0.0f;
    };
    // Steps the frames itself instead of calling run(), so that a slip lasting a single frame
    // still counts. Wheels without ground contact are skipped, so a result of zero can also mean
    // that none of the watched wheels touched down.
    Peak runWatching(float seconds, std::initializer_list<int> which = {0, 1, 2, 3}) {
        Peak peak;
        // Rounded rather than cut off, because a quotient that lands just under a whole number
        // would otherwise lose a frame.
        int frames = static_cast<int>(std::lround(seconds / kPhysicsStep));
        for (int f = 0; f < frames; ++f) {
            rt.frame(kPhysicsStep);
            for (int i : which) {
                WheelHit hit;
                if (!rig.wheels[i]->getGroundHit(hit)) continue;
                peak.forward = std::max(peak.forward, std::abs(hit.forwardSlip));
                peak.sideways = std::max(peak.sideways, std::abs(hit.sidewaysSlip));
            }
        }
        return peak;
    }
    // Full throttle straight ahead until the car does `speed` m/s.
    void speedUpTo(float speed) {
        // The throttle stays on after this helper returns. Callers set their own drive() straight
        // afterwards.
        rig.drive(600.0f, 0.0f, 0.0f);
        // The frame cap turns a car that never gets there into a failed check below instead of an
        // endless loop.
        for (int i = 0; i < 2000 && rig.forwardSpeed() < speed; ++i) rt.frame(kPhysicsStep);
        ASSERT_GE(rig.forwardSpeed(), speed);
    }
};

} // namespace

TEST(WheelFrictionCurve, RisesToTheExtremumFallsToTheAsymptoteThenStaysFlat) {
    // Peak of 1.0 at slip 0.4, tail of 0.5 from slip 0.8, all scaled by 2. Slip 0.2 is halfway up
    // and gives 1.0; 0.6 is midway between 2.0 and 1.0 and gives 1.5. The negative case shows that
    // only the size of the slip matters.
    WheelFrictionCurve c{0.4f, 1.0f, 0.8f, 0.5f, 2.0f};
    struct Case {
        float slip, value;
    } cases[] = {{0.0f, 0.0f}, {0.2f, 1.0f}, {-0.2f, 1.0f}, {0.4f, 2.0f},
                 {0.6f, 1.5f}, {0.8f, 1.0f}, {5.0f, 1.0f}};
    for (auto& k : cases) EXPECT_NEAR(c.evaluate(k.slip), k.value, 1e-5f) << "slip " << k.slip;
}

TEST_F(RigFixture, ParkedCarSettlesWithoutCreepOrJitter) {
    boxGround();
    // Starts 5 cm above the rest height, so the suspension has a real drop to damp out before the
    // measuring begins.
    place({0.0f, kRestHeight + 0.05f, 0.0f});
    run(2.0f);
    const glm::vec3 settled = rig.position();
    float lowest = settled.y, highest = settled.y;
    // Height is tracked every frame because a car bobbing up and down could happen to end where it
    // began. Sideways creep adds up, so comparing the end points is enough for it.
    for (int i = 0; i < 250; ++i) {
        rt.frame(kPhysicsStep);
        lowest = std::min(lowest, rig.position().y);
        highest = std::max(highest, rig.position().y);
    }
    EXPECT_LT(glm::length(glm::vec2(rig.position().x - settled.x, rig.position().z - settled.z)), 0.005f);
    EXPECT_LT(highest - lowest, 0.002f);
    EXPECT_LT(glm::length(rig.rb->velocity()), 0.01f);
    EXPECT_LT(glm::length(rig.rb->angularVelocity()), 0.01f);
    EXPECT_NEAR(rig.body->transform.up().y, 1.0f, 1e-3f);
    for (auto* w : rig.wheels) {
        EXPECT_TRUE(w->isGrounded());
        EXPECT_NEAR(std::abs(w->rpm()), 0.0f, 0.5f);
    }
}

TEST_F(RigFixture, MotorTorqueDrivesTheCarForwardAndSpinsTheWheels) {
    boxGround();
    place();
    run(1.0f);
    rig.drive(300.0f, 0.0f, 0.0f);
    run(4.0f);
    // Four wheels at 300 Nm over a 0.34 m radius push with about 3530 N, or 2.9 m/s² on 1200 kg.
    // Without losses that is near 11.8 m/s and 23.5 m after four seconds, so both bounds leave
    // room for slip and wheel inertia.
    EXPECT_GT(rig.forwardSpeed(), 8.0f);
    EXPECT_GT(rig.position().z, 15.0f);
    EXPECT_NEAR(rig.position().x, 0.0f, 0.1f) << "straight ahead";
    // Rolling with the small slip that traction needs: the surface runs a little ahead of the ground.
    const float surface = rig.wheels[2]->angularVelocity() * rig.wheels[2]->radius;
    EXPECT_GT(surface, rig.forwardSpeed());
    EXPECT_LT(surface, rig.forwardSpeed() * 1.2f);
    EXPECT_GT(rig.wheels[2]->rpm(), 0.0f);
}

TEST_F(RigFixture, SteeringRightTurnsTheCarRight) {
    boxGround();
    place();
    run(0.5f);
    speedUpTo(8.0f);
    rig.drive(150.0f, 15.0f, 0.0f);
    run(1.5f);
    EXPECT_GT(rig.position().x, 1.0f);
    EXPECT_GT(rig.body->transform.eulerAngles().y, 10.0f);
    // The upper bound rules out a left turn: read as an angle from 0 to 360, ten degrees to the
    // left would be 350 and pass the check above.
    EXPECT_LT(rig.body->transform.eulerAngles().y, 180.0f);
}

TEST_F(RigFixture, GentleCruisingAndCorneringStayBelowTheSkidThresholds) {
    boxGround();
    place();
    run(0.5f);
    rig.drive(120.0f, 0.0f, 0.0f);
    // The peak is taken from standstill, so a short burst of wheelspin at launch fails the test
    // even if the tyres grip again later.
    Peak launch = runWatching(4.0f);
    rig.drive(80.0f, 4.0f, 0.0f);
    Peak corner = runWatching(4.0f);
    EXPECT_GT(rig.forwardSpeed(), 6.0f);
    // The limits lie just under the 0.7 forward and 0.5 sideways slip that the braking and
    // handbrake tests demand of a real skid.
    EXPECT_LT(launch.forward, 0.69f);
    EXPECT_LT(launch.sideways, 0.49f);
    EXPECT_LT(corner.forward, 0.69f);
    EXPECT_LT(corner.sideways, 0.49f);
}

TEST_F(RigFixture, HardBrakeAtSpeedLocksTheRearWheels) {
    boxGround();
    place();
    run(0.5f);
    speedUpTo(20.0f);
    rig.drive(0.0f, 0.0f, 5000.0f);
    Peak rear = runWatching(0.3f, {2, 3});
    EXPECT_GE(rear.forward, 0.7f);
    // Compared exactly: a locked wheel has to stand still, not tremble around zero.
    EXPECT_EQ(rig.wheels[2]->angularVelocity(), 0.0f);
    EXPECT_EQ(rig.wheels[3]->angularVelocity(), 0.0f);
    // Two sliding rear tyres at the asymptote's half grip: about 2.5 m/s² of braking.
    run(2.0f);
    // 2.3 s at about 2.5 m/s² takes some 5.75 m/s off the initial 20, leaving about 14.3. The
    // remaining speed needs under 6 s more, which the next 8 s cover.
    EXPECT_LT(rig.forwardSpeed(), 15.5f);
    run(8.0f);
    EXPECT_LT(std::abs(rig.forwardSpeed()), 0.05f) << "brought to a stop";
    EXPECT_EQ(rig.wheels[2]->angularVelocity(), 0.0f) << "the brake never spins the wheel backwards";
}

TEST_F(RigFixture, HandbrakeTurnSlidesTheRearOut) {
    boxGround();
    place();
    run(0.5f);
    speedUpTo(16.0f);
    rig.drive(0.0f, 30.0f, 5000.0f);
    // Only the rear pair is watched, since the front wheels, steered by 30 degrees, could show
    // sideways slip of their own.
    Peak rear = runWatching(1.5f, {2, 3});
    EXPECT_GE(rear.sideways, 0.5f);
    EXPECT_GE(rear.forward, 0.7f);
}

TEST_F(RigFixture, BrakedCarHoldsOnATenPercentSlope) {
    const float pitch = std::atan(0.1f) * 180.0f / 3.14159265f;
    boxGround(0.0f, -pitch); // rises towards +Z: the car faces uphill
    place({0.0f, kRestHeight + 0.05f, 0.0f});
    // Tilts the car to match the ground so that all four wheels meet it together. It has to follow
    // place(), which sets the rotation from yaw alone.
    rig.body->transform.setEulerAngles({-pitch, 0.0f, 0.0f});
    // The slope pulls with about 1170 N, while two brakes of 500 Nm at a 0.34 m radius can resist
    // about 2940 N.
    rig.drive(0.0f, 0.0f, 500.0f);
    run(2.0f);
    const glm::vec3 parked = rig.position();
    run(10.0f);
    EXPECT_LT(glm::length(rig.position() - parked), 0.05f);
    // Released, it rolls back down.
    rig.drive(0.0f, 0.0f, 0.0f);
    run(2.0f);
    // Rolling freely at just under 1 m/s² would cover nearly 2 m in this time, so half a metre is
    // a cautious bound.
    EXPECT_LT(rig.position().z, parked.z - 0.5f);
}

TEST_F(RigFixture, WheelRaysNeverHitTheirOwnBody) {
    boxGround();
    place({0.0f, 3.0f, 0.0f});
    // A collider hanging below the mounts: every wheel ray starts inside it.
    Object& skid = scene().createObject("skid plate", rig.body);
    skid.transform.setLocalPosition({0.0f, -0.1f, 0.0f});
    // Relative to the body the plate spans -0.25 to 0.05 in height, ±1 across and ±1.75 along,
    // which encloses all four mounts at (±0.8, 0, ±1.35).
    skid.addComponent<BoxCollider>().size = {2.0f, 0.3f, 3.5f};
    run(kPhysicsStep);
    // The ground is still about 3 m down and a wheel reaches only 0.25 + 0.34 = 0.59 m below its
    // mount, so a contact here could only be the car itself.
    for (auto* w : rig.wheels) EXPECT_FALSE(w->isGrounded()) << "in the air, nothing but its own car below";
    run(3.0f);
    for (auto* w : rig.wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_EQ(hit.collider->object().name, "ground");
    }
}

TEST_F(RigFixture, ContactPointInWheelSpaceGivesTheSuspensionTravel) {
    boxGround();
    place();
    run(3.0f);
    for (auto* w : rig.wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        glm::vec3 p = w->transform().inverseTransformPoint(hit.point);
        EXPECT_NEAR(p.x, 0.0f, 1e-4f);
        EXPECT_NEAR(p.z, 0.0f, 1e-4f);
        // The contact lies below the mount, so -p.y is the distance down to it. Taking off the
        // radius leaves the spring length: (0.465 - 0.34) / 0.25 = 0.5.
        float travel = (-p.y - w->radius) / w->suspensionDistance; // 1 = fully extended
        EXPECT_NEAR(travel, 0.5f, 0.1f) << "the loaded wheel rests near its target position";
        // The load is spread evenly, so each wheel carries a quarter of the weight, about 2943 N.
        EXPECT_NEAR(hit.force, 1200.0f * 9.81f / 4.0f, 300.0f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        EXPECT_NEAR(hit.point.y, 0.0f, 2e-3f);
    }
}

TEST_F(RigFixture, WorldPoseSitsOnTheGroundAndTurnsWithSteer) {
    boxGround();
    place();
    rig.drive(0.0f, 20.0f, 0.0f);
    run(2.0f);
    glm::vec3 pos;
    glm::quat rot;
    rig.wheels[0]->getWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, rig.wheels[0]->radius, 0.01f) << "wheel centre one radius above the ground";
    glm::vec3 fwd = rot * glm::vec3(0, 0, 1);
    // The angle is measured from +Z towards +X. The body has no yaw, so it is the steer angle
    // alone.
    EXPECT_NEAR(std::atan2(fwd.x, fwd.z) * 180.0f / 3.14159265f, 20.0f, 0.5f)
        << "positive steer points right";
    rig.wheels[2]->getWorldPose(pos, rot);
    fwd = rot * glm::vec3(0, 0, 1);
    EXPECT_NEAR(fwd.x, 0.0f, 1e-3f) << "the rear does not steer";
}

TEST_F(RigFixture, WheelInTheAirHangsAtFullTravel) {
    // No ground is made at all, so the wheels have nothing to find however far the car falls.
    place({0.0f, 50.0f, 0.0f});
    run(0.1f);
    glm::vec3 pos;
    glm::quat rot;
    rig.wheels[1]->getWorldPose(pos, rot);
    const glm::vec3 mount = rig.wheels[1]->transform().position();
    // The pose gives the wheel's centre, not the bottom of the tyre, so the radius plays no part
    // in this distance.
    EXPECT_NEAR(glm::length(mount - pos), rig.wheels[1]->suspensionDistance, 1e-4f);
    WheelHit hit;
    EXPECT_FALSE(rig.wheels[1]->getGroundHit(hit));
    EXPECT_FALSE(rig.wheels[1]->isGrounded());
}
