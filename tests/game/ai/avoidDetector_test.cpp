// avoidDetector: side from the other car's bearing, cars only, contact end; and two real cars side by side.
#include <gtest/gtest.h>

#include "ai_fixture.hpp"

using ai_test::AiFixture;
using ai_test::BareCar;
using engine::Object;

namespace {

// The sign of avoidPath is the way to steer: -1 is left, away from a car on the right, and 1 is
// right.
struct SideCase {
    const char* what;
    glm::vec3 other; // the other car body's position, this car at the origin facing +Z
    float avoidPath;
};

// AiFixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class AvoidSide : public AiFixture, public ::testing::WithParamInterface<SideCase> {};

// Fills in only the other object, so a handler called with this contact has just that object's tag
// and transform to go by.
engine::Contact contactWith(Object& other) {
    engine::Contact c;
    c.other = &other;
    return c;
}

} // namespace

TEST_P(AvoidSide, SteersAwayFromTheOtherCar) {
    const SideCase& c = GetParam();
    game::avoidDetector& avoid = scene().createObject("me").addComponent<game::avoidDetector>();
    Object& other = scene().createObject("other");
    other.tag = "car";
    other.transform.setPosition(c.other);
    // Moves the clock off zero, so that avoidTime is checked as now plus avoidLenght and not as
    // the bare length.
    frames(3);
    avoid.onCollisionStay(contactWith(other));
    EXPECT_FLOAT_EQ(avoid.avoidPath, c.avoidPath) << c.what;
    EXPECT_NEAR(avoid.avoidTime, rt.time().time + avoid.avoidLenght, 1e-4) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, AvoidSide,
                         ::testing::Values(SideCase{"other on the right", {2, 0, 0}, -1.0f},
                                           SideCase{"other on the left", {-2, 0, 1}, 1.0f},
                                           SideCase{"straight ahead counts as right", {0, 0, 3}, -1.0f},
                                           SideCase{"behind on the left", {-1, 0, -3}, 1.0f}));

// The wall stands where the car will stand, so only the tag tells them apart. A wanderDistance of
// 2.5 shows that it scales the side: -1 becomes -2.5.
TEST_F(AiFixture, OnlyCarsStartOrEndAvoidance) {
    game::avoidDetector& avoid = scene().createObject("me").addComponent<game::avoidDetector>();
    avoid.wanderDistance = 2.5f;
    Object& wall = scene().createObject("wall");
    wall.transform.setPosition({3, 0, 0});
    avoid.onCollisionStay(contactWith(wall));
    EXPECT_FLOAT_EQ(avoid.avoidPath, 0.0f);
    EXPECT_FLOAT_EQ(avoid.avoidTime, 0.0f);

    Object& car = scene().createObject("car");
    car.tag = "car";
    car.transform.setPosition({3, 0, 0});
    avoid.onCollisionStay(contactWith(car));
    EXPECT_FLOAT_EQ(avoid.avoidPath, -2.5f);
    const float until = avoid.avoidTime;
    avoid.onCollisionExit(contactWith(wall));
    EXPECT_FLOAT_EQ(avoid.avoidTime, until);
    avoid.onCollisionExit(contactWith(car));
    EXPECT_FLOAT_EQ(avoid.avoidTime, 0.0f);
}

// The real contact path: two car bodies pushed together side by side each steer away from the other.
TEST_F(AiFixture, TwoCarsTouchingSideBySideSteerApart) {
    // The colliders are 2 wide, so centres 2.1 apart leave a gap of 0.1, which closes at 1 unit a
    // second.
    BareCar left = makeCar({-1.05f, 0, 0});
    BareCar right = makeCar({1.05f, 0, 0});
    for (int i = 0; i < 10; ++i) {
        // Set again before each frame, since the contact would otherwise stop the cars and they
        // might part.
        left.body->getComponent<engine::RigidBody>()->setVelocity({0.5f, 0, 0});
        right.body->getComponent<engine::RigidBody>()->setVelocity({-0.5f, 0, 0});
        frames(1);
    }
    EXPECT_FLOAT_EQ(left.avoid->avoidPath, -1.0f);
    EXPECT_FLOAT_EQ(right.avoid->avoidPath, 1.0f);
    // Still in the future only while the contact lasts or has just been refreshed: its end would
    // have put avoidTime back to 0.
    EXPECT_GT(left.avoid->avoidTime, rt.time().time);
    EXPECT_GT(right.avoid->avoidTime, rt.time().time);
}
