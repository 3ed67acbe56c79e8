// Trigger and contact reports: enter, stay and exit in order, to both sides, with the other object's tag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "physics_fixture.hpp"

using namespace engine;
using physics_test::PhysicsFixture;

namespace {

// A Recorder on an object turns each physics callback into an entry, and the tests read those
// entries after running the steps. TriggerScene sends a car from x = 0 along +x through a trigger
// centred at x = 5, with recorders on the trigger, the body and the child that holds the collider,
// so one touch can be compared from three places. The shell is inside while the car's x is between
// 4 and 6, which at 5 m/s is from 0.8 s to 1.2 s. Run lengths are picked from those times.
struct Report {
    std::string kind;
    std::string otherTag;
    std::string otherName;
};

// The two lists grow together, so entry i of both describes the same callback. Tag and name are
// copied as strings and stay readable after the other object is destroyed; the pointers in the
// stored contacts don't have that guarantee.
class Recorder : public Component {
public:
    std::vector<Report> log;
    std::vector<Contact> contacts;
    void note(const char* kind, const Contact& c) {
        log.push_back({kind, c.other->tag, c.other->name});
        contacts.push_back(c);
    }
    void onTriggerEnter(const Contact& c) override { note("triggerEnter", c); }
    void onTriggerStay(const Contact& c) override { note("triggerStay", c); }
    void onTriggerExit(const Contact& c) override { note("triggerExit", c); }
    void onCollisionEnter(const Contact& c) override { note("collisionEnter", c); }
    void onCollisionStay(const Contact& c) override { note("collisionStay", c); }
    void onCollisionExit(const Contact& c) override { note("collisionExit", c); }

    // The kinds in order with consecutive repeats folded: enter, stay, exit.
    std::vector<std::string> phases() const {
        // Enter, stay, stay, exit gives three entries; a second enter after the exit would add a
        // fourth, so the order tests also catch repeated visits.
        std::vector<std::string> out;
        for (auto& r : log)
            if (out.empty() || out.back() != r.kind) out.push_back(r.kind);
        return out;
    }
    // Counts every report, with repeats unfolded; the comparison adds 1 or 0.
    int count(const std::string& kind) const {
        int n = 0;
        for (auto& r : log) n += r.kind == kind;
        return n;
    }
};

// A car-like body: the rigid body on the parent, its box on a child, driving through a checkpoint trigger.
struct TriggerScene : PhysicsFixture {
    Object* checkpoint = nullptr;
    Object* car = nullptr;
    Object* shell = nullptr;
    Recorder* atTrigger = nullptr;
    Recorder* atBody = nullptr;
    Recorder* atCollider = nullptr;

    void SetUp() override {
        // Must come first: scene() and world() need the scene that the base loads.
        PhysicsFixture::SetUp();
        // With no ground under it, the car holds a straight line at constant speed only without
        // gravity.
        world().setGravity(glm::vec3(0.0f));
        checkpoint = &scene().createObject("3");
        checkpoint->tag = "checkpoint";
        checkpoint->transform.setPosition({5.0f, 0.0f, 0.0f});
        auto& volume = checkpoint->addComponent<BoxCollider>();
        volume.isTrigger = true;
        volume.size = {1.0f, 4.0f, 4.0f};
        atTrigger = &checkpoint->addComponent<Recorder>();

        car = &scene().createObject("car body");
        car->tag = "car";
        car->addComponent<RigidBody>().setMass(100.0f);
        atBody = &car->addComponent<Recorder>();
        shell = &scene().createObject("shell", car);
        // A tag different from the body's lets a report show which of the two objects it names.
        shell->tag = "carShell";
        shell->addComponent<BoxCollider>();
        atCollider = &shell->addComponent<Recorder>();
    }
};

} // namespace

TEST_F(TriggerScene, DrivingThroughATriggerReportsEnterStayExitToAllThreeObjects) {
    // Two seconds at 5 m/s end at x = 10, well past the trigger.
    car->getComponent<RigidBody>()->setVelocity({5.0f, 0.0f, 0.0f});
    run(2.0f);
    const std::vector<std::string> order = {"triggerEnter", "triggerStay", "triggerExit"};
    EXPECT_EQ(atTrigger->phases(), order);
    EXPECT_EQ(atBody->phases(), order);
    EXPECT_EQ(atCollider->phases(), order);
    EXPECT_EQ(atTrigger->count("triggerEnter"), 1);
    EXPECT_EQ(atTrigger->count("triggerExit"), 1);
    // Two metres of overlap at 5 m/s: about 0.4 s of steps in the volume.
    EXPECT_NEAR(atTrigger->count("triggerStay"), 19, 3);

    EXPECT_EQ(atBody->log.front().otherTag, "checkpoint");
    EXPECT_EQ(atBody->log.front().otherName, "3");
    EXPECT_EQ(atTrigger->log.front().otherTag, "carShell") << "the other collider's own object";
    EXPECT_EQ(atTrigger->contacts.front().otherCollider, shell->getComponent<BoxCollider>());
    EXPECT_EQ(atBody->contacts.front().otherCollider, checkpoint->getComponent<BoxCollider>());
    EXPECT_EQ(atBody->count("collisionEnter"), 0) << "a trigger never reports as a contact";
    EXPECT_NEAR(car->transform.position().x, 10.0f, 0.01f) << "and never pushes";
}

TEST_F(TriggerScene, DisabledComponentsHearNothing) {
    // Only the body's recorder is switched off; the trigger's must still hear the same pass.
    atBody->setEnabled(false);
    car->getComponent<RigidBody>()->setVelocity({5.0f, 0.0f, 0.0f});
    run(2.0f);
    EXPECT_TRUE(atBody->log.empty());
    EXPECT_FALSE(atTrigger->log.empty());
}

TEST_F(TriggerScene, ATriggerOnTheBodyMeetsStaticTriggersButNotItsOwnBody) {
    Object& sensor = scene().createObject("sensor", car);
    sensor.tag = "sensor";
    auto& box = sensor.addComponent<BoxCollider>();
    box.isTrigger = true;
    // The sensor surrounds the shell from the start, so without the rule that a body ignores its
    // own parts the log would open with carShell.
    box.size = glm::vec3(2.0f);
    auto& heard = sensor.addComponent<Recorder>();
    car->getComponent<RigidBody>()->setVelocity({5.0f, 0.0f, 0.0f});
    run(2.0f);
    for (auto& r : heard.log) EXPECT_NE(r.otherTag, "carShell");
    // The loop above passes on an empty log, so this check also proves that something was heard.
    EXPECT_EQ(heard.phases(), (std::vector<std::string>{"triggerEnter", "triggerStay", "triggerExit"}));
    EXPECT_EQ(heard.log.front().otherTag, "checkpoint");
    EXPECT_NEAR(sensor.transform.position().x, 10.0f, 0.01f) << "the child rides with the body";
}

TEST_F(TriggerScene, SwitchingOnAnotherColliderOfTheBodyKeepsTheTouchGoing) {
    Object& marker = scene().createObject("marker", car);
    marker.addComponent<BoxCollider>().size = glm::vec3(0.5f);
    // Inactive for now, so its collider is not yet part of the body's shape.
    marker.setActive(false);
    car->getComponent<RigidBody>()->setVelocity({5.0f, 0.0f, 0.0f});
    // 1.1 s puts the car at x = 5.5. The marker would span 5.25 to 5.75 there, overlapping the
    // trigger, which ends at 5.5.
    run(1.1f);
    ASSERT_EQ(atBody->count("triggerEnter"), 1);
    marker.setActive(true); // the body's shape is rebuilt with the marker in it
    run(1.0f);
    int shellEnters = 0;
    // The marker reports an enter of its own, so enters are counted by name instead of by kind
    // alone.
    for (std::size_t i = 0; i < atTrigger->log.size(); ++i)
        if (atTrigger->log[i].kind == "triggerEnter" && atTrigger->log[i].otherName == "shell") ++shellEnters;
    EXPECT_EQ(shellEnters, 1) << "the shell was inside all along";
    EXPECT_EQ(atTrigger->count("triggerExit"), 2) << "shell and marker both leave";
}

TEST_F(TriggerScene, DestroyingAColliderInsideATriggerEndsReportsQuietly) {
    car->getComponent<RigidBody>()->setVelocity({5.0f, 0.0f, 0.0f});
    // Again at x = 5.5, with the shell still inside the trigger.
    run(1.1f);
    ASSERT_EQ(atTrigger->count("triggerEnter"), 1);
    shell->destroy();
    // Gives the destruction a few steps to take effect before the log's length is noted.
    run(0.1f);
    const std::size_t before = atTrigger->log.size();
    run(1.0f);
    // A shell still alive would have left at x = 6 during this second and added reports.
    EXPECT_EQ(atTrigger->log.size(), before);
    EXPECT_EQ(atTrigger->count("triggerExit"), 0);
}

TEST_F(PhysicsFixture, RestingContactStaysAndLiftingItOffExits) {
    Object& ground = boxGround();
    auto& groundHeard = ground.addComponent<Recorder>();
    // The crate's underside starts 1 m above the ground, so it lands at about 4.4 m/s, well beyond
    // the 1 m/s asked for below.
    Object& crate = dynamicBox("crate", {0.0f, 1.5f, 0.0f}, glm::vec3(1.0f), 10.0f);
    crate.tag = "crate";
    auto& crateHeard = crate.addComponent<Recorder>();
    run(2.0f);
    ASSERT_FALSE(crateHeard.log.empty());
    EXPECT_EQ(crateHeard.log.front().kind, "collisionEnter");
    EXPECT_EQ(crateHeard.log.front().otherTag, "ground");
    // Stay keeps coming while the crate rests, so after two seconds it is still the latest report.
    EXPECT_EQ(crateHeard.log.back().kind, "collisionStay");
    EXPECT_GT(crateHeard.contacts.front().normal.y, 0.9f) << "the normal points from the other side to us";
    EXPECT_LT(crateHeard.contacts.front().relativeVelocity.y, -1.0f) << "it came down onto the ground";
    EXPECT_EQ(groundHeard.log.front().otherTag, "crate") << "the static side hears it too";

    crate.transform.setPosition({0.0f, 5.0f, 0.0f});
    // In 0.1 s the crate falls only about 0.05 m from y = 5, so no second landing can follow the
    // exit.
    run(0.1f);
    EXPECT_EQ(crateHeard.phases(),
              (std::vector<std::string>{"collisionEnter", "collisionStay", "collisionExit"}));
    EXPECT_EQ(groundHeard.phases(), crateHeard.phases());
}
