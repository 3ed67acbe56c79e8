// Bodies under gravity: falling and resting on box and mesh grounds, teleports, forces, no steps when paused.
#include <gtest/gtest.h>

#include "physics_fixture.hpp"

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

// Each test builds its objects through the fixture, changes them through a transform or a
// RigidBody, advances whole physics steps and reads the result back from the same objects.
// GoogleTest makes a fresh fixture for every test, so gravity, time scale and bodies never carry
// over. A step lasts 0.02 s, so run(1.0f) is 50 frames. Expected numbers come from plain
// mechanics, with tolerances for solver slack. GroundCase feeds the one parameterised test, which
// runs the same drop on a box and on a triangle grid.
struct GroundCase {
    const char* name;
    bool mesh;
};

class RestOnGround : public PhysicsFixture, public ::testing::WithParamInterface<GroundCase> {};

} // namespace

TEST_P(RestOnGround, BoxFallsAndComesToRestOnTop) {
    if (GetParam().mesh)
        meshGround(40, 2.0f);
    else
        boxGround();
    Object& crate = dynamicBox("crate", {0.3f, 3.0f, -0.2f}, glm::vec3(1.0f), 10.0f);
    // Free fall over 0.3 s covers about 0.44 m, so the crate should be near 2.56, under the 2.7
    // limit.
    run(0.3f);
    EXPECT_LT(crate.transform.position().y, 2.7f) << "it falls";
    run(3.0f);
    auto* rb = crate.getComponent<RigidBody>();
    // The ground's surface is at y = 0 in both cases, so a 1 m crate rests with its centre at 0.5.
    EXPECT_NEAR(crate.transform.position().y, 0.5f, 0.03f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    EXPECT_NEAR(crate.transform.position().x, 0.3f, 0.02f);
}

// The lambda's result becomes part of the test's name, so each case name must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Grounds, RestOnGround,
                         ::testing::Values(GroundCase{"box", false}, GroundCase{"mesh", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsFixture, GravityPointsDownAtNineEightyOne) {
    EXPECT_EQ(world().gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
    Object& ball = scene().createObject("ball");
    ball.addComponent<RigidBody>();
    ball.addComponent<SphereCollider>();
    run(1.0f);
    // One step adds about 0.196 m/s, so the tolerance of 0.05 catches a single step too many or
    // too few.
    EXPECT_NEAR(ball.getComponent<RigidBody>()->velocity().y, -9.81f, 0.05f);
}

TEST_F(PhysicsFixture, NoStepWhileTimeIsFrozen) {
    Object& crate = dynamicBox("crate", {0.0f, 10.0f, 0.0f});
    run(0.2f);
    const std::uint64_t steps = world().stepCount();
    const glm::vec3 before = crate.transform.position();
    // Frames still run with a full delta below; only the scale holds the steps back.
    rt.time().timeScale = 0.0f;
    for (int i = 0; i < 50; ++i) rt.frame(kPhysicsStep);
    EXPECT_EQ(world().stepCount(), steps);
    EXPECT_EQ(crate.transform.position(), before);
    rt.time().timeScale = 1.0f;
    // Steps must resume once the scale is back, or a world stopped for good would pass the checks
    // above.
    run(0.2f);
    EXPECT_GT(world().stepCount(), steps);
}

TEST_F(PhysicsFixture, SettingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    boxGround();
    Object& crate = dynamicBox("crate", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 5.0f);
    run(0.5f);
    auto* rb = crate.getComponent<RigidBody>();
    // The fall after the teleport has to start from rest for the height bounds below to hold.
    rb->setVelocity({0.0f, 0.0f, 0.0f});
    // A respawn: new place, new heading, set through the transform between frames.
    crate.transform.setPosition({20.0f, 5.0f, -7.0f});
    crate.transform.setEulerAngles({0.0f, 90.0f, 0.0f});
    run(0.1f);
    EXPECT_NEAR(crate.transform.position().x, 20.0f, 1e-3f);
    EXPECT_NEAR(crate.transform.position().z, -7.0f, 1e-3f);
    // Five steps from rest drop the crate about 0.05 m, to roughly 4.95. Had the jump been turned
    // into speed, 20 m in one step would mean 1000 m/s and these checks would fail.
    EXPECT_LT(crate.transform.position().y, 5.0f);
    EXPECT_GT(crate.transform.position().y, 4.8f);
    EXPECT_NEAR(crate.transform.eulerAngles().y, 90.0f, 0.1f);
    run(2.0f);
    EXPECT_NEAR(crate.transform.position().y, 0.5f, 0.03f) << "lands where it was put";
}

TEST_F(PhysicsFixture, TeleportOfABodyInsideAParentFollowsTheParent) {
    Object& root = scene().createObject("root");
    root.transform.setPosition({100.0f, 0.0f, 0.0f});
    Object& body = scene().createObject("body", &root);
    body.transform.setLocalPosition({0.0f, 50.0f, 0.0f});
    body.addComponent<RigidBody>();
    body.addComponent<BoxCollider>();
    run(0.1f);
    // Only x is checked, since nothing holds the body up and y keeps falling.
    EXPECT_NEAR(body.transform.position().x, 100.0f, 1e-3f);
    root.transform.setPosition({-30.0f, 0.0f, 0.0f}); // moving the parent moves the body with it
    run(0.1f);
    EXPECT_NEAR(body.transform.position().x, -30.0f, 1e-3f);
}

TEST_F(PhysicsFixture, ForcesImpulsesAndPointVelocity) {
    world().setGravity(glm::vec3(0.0f));
    Object& o = dynamicBox("o", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), 2.0f);
    auto* rb = o.getComponent<RigidBody>();
    rb->addForce({4.0f, 0.0f, 0.0f}, ForceMode::Impulse); // before the first step: kept until the body exists
    run(kPhysicsStep);
    // 4 N·s on 2 kg gives 2 m/s.
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-3f);
    // VelocityChange ignores the 2 kg mass, and the new velocity can be read without a step in
    // between.
    rb->addForce({0.0f, 0.0f, 3.0f}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().z, 3.0f, 1e-4f);
    for (int i = 0; i < 50; ++i) {
        // A force acts for one step only, so it is added again before each frame: 50 steps of 0.02
        // s at 1 m/s² make 1 m/s.
        rb->addForce({0.0f, 2.0f, 0.0f}); // 1 m/s² for one second
        rt.frame(kPhysicsStep);
    }
    EXPECT_NEAR(rb->velocity().y, 1.0f, 0.01f);

    rb->setVelocity(glm::vec3(0.0f));
    rb->setAngularVelocity({0.0f, 2.0f, 0.0f});
    const glm::vec3 c = rb->worldCenterOfMass();
    glm::vec3 v = rb->pointVelocity(c + glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(v.z, -2.0f, 1e-4f) << "ω × r with ω up and r right points back";
    // The spin is cleared first, so the sign checked below comes from the push alone: r × F =
    // (1,0,0) × (0,0,1) = (0,-1,0).
    rb->setAngularVelocity(glm::vec3(0.0f));
    rb->addForceAtPosition({0.0f, 0.0f, 1.0f}, c + glm::vec3(1.0f, 0.0f, 0.0f), ForceMode::Impulse);
    EXPECT_LT(rb->angularVelocity().y, 0.0f) << "a push off-centre also turns it";
}

TEST_F(PhysicsFixture, CentreOfMassMovesWithoutMovingTheBody) {
    world().setGravity(glm::vec3(0.0f));
    Object& o = dynamicBox("o", {1.0f, 2.0f, 3.0f});
    auto* rb = o.getComponent<RigidBody>();
    // The step creates the body first, so the centre of mass is moved on a live one.
    run(kPhysicsStep);
    rb->setCenterOfMass({0.0f, -0.4f, 0.0f});
    // The offset is relative to the object: 2.0 - 0.4 = 1.6, while the object's own position must
    // stay at 2.0.
    EXPECT_NEAR(rb->worldCenterOfMass().y, 1.6f, 1e-4f);
    run(0.2f);
    EXPECT_NEAR(o.transform.position().y, 2.0f, 1e-4f);
    EXPECT_NEAR(rb->position().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsFixture, KinematicBodyFollowsItsTransformAndPushesOthers) {
    boxGround();
    Object& pusher = scene().createObject("pusher");
    pusher.transform.setPosition({-3.0f, 0.5f, 0.0f});
    auto& rb = pusher.addComponent<RigidBody>();
    rb.setKinematic(true);
    pusher.addComponent<BoxCollider>();
    Object& crate = dynamicBox("crate", {0.0f, 0.5f, 0.0f}, glm::vec3(1.0f), 1.0f);
    run(0.5f);
    // 0.04 m per 0.02 s step is 2 m/s; 100 steps carry the pusher 4 m, from -3 to 1.
    for (int i = 0; i < 100; ++i) {
        pusher.transform.setPosition(pusher.transform.position() + glm::vec3(0.04f, 0.0f, 0.0f));
        rt.frame(kPhysicsStep);
    }
    EXPECT_NEAR(pusher.transform.position().x, 1.0f, 1e-3f) << "physics never moves a kinematic body";
    // The pusher's front face ends at x = 1.5, so a 1 m crate shoved ahead of it has its centre
    // near 2 or beyond; 1.3 leaves slack.
    EXPECT_GT(crate.transform.position().x, 1.3f);
}

TEST_F(PhysicsFixture, BoxBodiesThatStartApartStillCollide) {
    boxGround();
    Object& a = dynamicBox("a", {-4.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 2.0f}, 10.0f);
    Object& b = dynamicBox("b", {0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 2.0f}, 10.0f);
    run(0.2f);
    // The facing sides are 3 m apart, at -3.5 and -0.5, so the contact has to be found while the
    // bodies move.
    a.getComponent<RigidBody>()->setVelocity({6.0f, 0.0f, 0.0f});
    run(1.0f);
    EXPECT_GT(b.transform.position().x, 0.05f) << "the sliding box knocked the resting one on";
    // Boxes 1 m wide that just touch have centres 1 m apart; 0.9 allows a little overlap but no
    // passing through.
    EXPECT_LT(a.transform.position().x, b.transform.position().x - 0.9f) << "and never went through it";
}

TEST_F(PhysicsFixture, ChildCollidersFormOneCompoundBody) {
    boxGround();
    Object& body = scene().createObject("dumbbell");
    body.transform.setPosition({0.0f, 2.0f, 0.0f});
    // The parent has no collider of its own; its shape comes from the two children alone.
    body.addComponent<RigidBody>().setMass(4.0f);
    for (float x : {-1.0f, 1.0f}) {
        Object& end = scene().createObject("end", &body);
        end.transform.setLocalPosition({x, 0.0f, 0.0f});
        end.addComponent<SphereCollider>().radius = 0.3f;
    }
    run(2.0f);
    EXPECT_NEAR(body.transform.position().y, 0.3f, 0.03f) << "rests on both spheres";
    // Spheres of equal radius on level ground keep the bar between them level, so the body's up
    // axis stays vertical.
    EXPECT_NEAR(body.transform.up().y, 1.0f, 1e-3f);
}

TEST_F(PhysicsFixture, DisabledColliderStopsColliding) {
    boxGround();
    Object& floor = scene().createObject("shelf");
    floor.transform.setPosition({0.0f, 2.0f, 0.0f});
    auto& shelf = floor.addComponent<BoxCollider>();
    shelf.size = {4.0f, 0.2f, 4.0f};
    Object& crate = dynamicBox("crate", {0.0f, 3.0f, 0.0f});
    run(1.5f);
    // The shelf's top is at 2.0 + 0.1 = 2.1, and half the crate makes it 2.6.
    EXPECT_NEAR(crate.transform.position().y, 2.6f, 0.03f);
    // The crate is at rest when its support goes, so this change has to set it falling again.
    shelf.setEnabled(false);
    run(1.5f);
    EXPECT_NEAR(crate.transform.position().y, 0.5f, 0.03f);
    floor.destroy();
    crate.destroy();
    run(0.1f); // destroyed objects leave the world cleanly
}
