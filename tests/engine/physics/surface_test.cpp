// Collider surfaces: sliding friction and bounce, and how two touching surfaces mix.
#include "physics_fixture.hpp"

namespace physics_test {

namespace {

struct SlideCase {
    float ground, box; // friction of each side
    float mixed;       // the coefficient the slide should show
};

class SlideFriction : public PhysicsFixture, public ::testing::WithParamInterface<SlideCase> {};

} // namespace

// A box pushed along flat ground at 10 m/s slows at mixed friction times g.
TEST_P(SlideFriction, DecelerationIsTheMixedCoefficientTimesGravity) {
    const SlideCase c = GetParam();
    boxGround().getComponent<BoxCollider>()->friction = c.ground;
    Object& box = dynamicBox("box", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 100.0f);
    box.getComponent<BoxCollider>()->friction = c.box;
    run(0.5f); // settle on the ground
    auto* rb = box.getComponent<RigidBody>();
    rb->setVelocity({0.0f, 0.0f, 10.0f});
    rb->setAngularVelocity(glm::vec3(0.0f));
    run(0.5f);
    const float decel = (10.0f - rb->velocity().z) / 0.5f;
    EXPECT_NEAR(decel, c.mixed * 9.81f, 0.08f * 9.81f) << "ground " << c.ground << ", box " << c.box;
}

INSTANTIATE_TEST_SUITE_P(Surfaces, SlideFriction,
                         ::testing::Values(SlideCase{0.6f, 0.6f, 0.6f}, SlideCase{0.9f, 0.1f, 0.3f},
                                           SlideCase{0.2f, 0.2f, 0.2f}, SlideCase{0.0f, 1.0f, 0.0f}));

TEST_F(PhysicsFixture, BouncinessGivesBackItsShareOfTheClosingSpeed) {
    auto drop = [&](float bounce) {
        rt.loadSceneImmediately(0);
        boxGround().getComponent<BoxCollider>()->bounciness = bounce;
        Object& ball = scene().createObject("ball");
        ball.transform.setPosition({0.0f, 3.0f, 0.0f});
        ball.addComponent<RigidBody>().setMass(1.0f);
        ball.addComponent<SphereCollider>().bounciness = bounce;
        auto* rb = ball.getComponent<RigidBody>();
        rb->setVelocity({0.0f, -8.0f, 0.0f});
        float highest = 0.0f;
        bool hit = false;
        for (int i = 0; i < 100; ++i) {
            run(kPhysicsStep);
            const float vy = rb->velocity().y;
            if (vy > 0.0f) hit = true;
            if (hit) highest = std::max(highest, vy);
        }
        return highest;
    };
    EXPECT_LT(drop(0.0f), 0.5f);
    const float closing = std::sqrt(8.0f * 8.0f + 2.0f * 9.81f * 2.5f); // speed at the ground
    EXPECT_NEAR(drop(0.5f), 0.5f * closing, 0.1f * closing);
}

} // namespace physics_test
