// Walls cost speed: a car scraping a barrier loses speed as on concrete, and a head-on hit stops it, after
// which the player's car is put back at its last checkpoint.
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "car_fixture.hpp"
#include "engine/physics/colliders.hpp"
#include "game/input/playerController.hpp"
#include "game/race/checkpointManager.hpp"
#include "game/scenes/content_file.hpp"
#include "game/scenes/track_builder.hpp"

namespace cartest {

namespace {

constexpr float kHundred = 100.0f / 3.6f; // m/s

// The walls of the town circuit, as its track file gives their surface.
game::TrackLayout townWalls() {
    game::TrackLayout layout;
    std::string error;
    EXPECT_TRUE(game::loadTrackLayout(game::contentPath("tracks/race_town.json"), layout, error)) << error;
    return layout;
}

engine::BoxCollider& wallPiece(CarWorld& w, const game::TrackLayout& surface, glm::vec3 centre, float yaw,
                               glm::vec3 size) {
    engine::Object& o = w.scene->createObject("Wall");
    o.transform.setPosition(centre);
    o.transform.setEulerAngles({0.0f, yaw, 0.0f});
    auto& box = o.addComponent<engine::BoxCollider>();
    box.size = size;
    box.friction = surface.barrierFriction;
    box.bounciness = surface.barrierBounciness;
    return box;
}

// A straight wall along +z whose inner face is at x = face.
void straightWall(CarWorld& w, const game::TrackLayout& surface, float face) {
    wallPiece(w, surface, {face + 0.4f, 0.8f, 200.0f}, 0.0f, {0.8f, 2.0f, 600.0f});
}

// The outside wall of a left-hand bend of this radius round the origin's -x side: the car, going +z at
// x = 0, meets it as a road meets the outside of a sweeper.
void curvedWall(CarWorld& w, const game::TrackLayout& surface, float radius) {
    const glm::vec3 centre(-radius, 0.0f, 0.0f);
    const int pieces = 120;
    for (int i = 0; i < pieces; ++i) {
        const float a = glm::pi<float>() * static_cast<float>(i) / pieces; // half a turn
        const glm::vec3 at = centre + glm::vec3(std::cos(a), 0.0f, std::sin(a)) * (radius + 0.4f);
        const float piece = glm::pi<float>() * radius / pieces + 0.2f;
        wallPiece(w, surface, at + glm::vec3(0.0f, 0.8f, 0.0f), -glm::degrees(a), {0.8f, 2.0f, piece});
    }
}

struct Scrape {
    const char* what;
    float bend;     // radius of the bend whose outside wall the car meets; 0: a straight wall
    float noseIn;   // degrees the car points into a straight wall while it slides along it
    float steer;    // the driver's steer input
    float throttle; // 0.7 is the automatic throttle of the arrow scheme
    float atLeast;  // km/h the two seconds must cost
};

class WallScrape : public ::testing::TestWithParam<Scrape> {};

} // namespace

TEST_P(WallScrape, TwoSecondsAlongAWallAtAHundredCostAtLeastForty) {
    const Scrape c = GetParam();
    CarWorld w;
    w.ground();
    const game::TrackLayout surface = townWalls();
    const glm::vec3 body = catalog().cars[0].bodySize;
    const float halfWidth = 0.5f * body.x;
    const bool curved = c.bend > 0.0f;
    if (curved)
        curvedWall(w, surface, c.bend);
    else
        straightWall(w, surface, halfWidth + 0.05f);
    // Already touching the wall at a hundred, nose a few degrees into it for the straight wall.
    // Touching the wall with the front corner, not inside it.
    const float yaw = glm::radians(c.noseIn);
    const float corner = halfWidth * std::cos(yaw) + 0.5f * body.z * std::sin(yaw);
    const float x = curved ? -halfWidth - 0.1f : halfWidth + 0.05f - corner - 0.02f;
    game::CarParts car = w.car(0, {x, 0.9f, 0.0f}, c.noseIn);
    auto& driver = car.root->addComponent<ScriptedDriver>();
    driver.drive = [c](game::Drive& d) { d.Go(c.throttle, c.steer, 0.0f); };
    w.frames(1);
    car.rb->setVelocity(car.root->child(0)->transform.forward() * kHundred);
    const float before = kmh(car);
    w.seconds(2.0f);
    const float lost = before - kmh(car);
    RecordProperty("kmh_lost", std::to_string(lost));
    std::printf("[ figure ] %s: %.1f km/h lost in 2 s\n", c.what, lost);
    EXPECT_GE(lost, c.atLeast) << c.what;
    EXPECT_GT(car.body->transform.up().y, 0.5f) << "still on its wheels";
}

INSTANTIATE_TEST_SUITE_P(
    Walls, WallScrape,
    // A car sliding along a wall, pressed into it: nose in, wheels turned in, off the throttle; and the
    // hands-off car of the arrow scheme carried into the outside wall of a bend by its own momentum. On a
    // wide bend the tyres carry most of the turn and the automatic throttle pushes on, so the wall costs less.
    ::testing::Values(Scrape{"straight wall, nose 12 degrees in, steered into it, coasting", 0.0f, 12.0f, 1.0f,
                             0.0f, 40.0f},
                      Scrape{"outside of a 30 m bend, hands off, automatic throttle", 30.0f, 0.0f, 0.0f, 0.7f,
                             40.0f},
                      Scrape{"outside of a 50 m bend, hands off, automatic throttle", 50.0f, 0.0f, 0.0f, 0.7f,
                             25.0f},
                      Scrape{"outside of an 80 m bend, hands off, automatic throttle", 80.0f, 0.0f, 0.0f, 0.7f,
                             15.0f}),
    [](const auto& info) {
        return (info.param.bend > 0.0f ? "Bend" + std::to_string(static_cast<int>(info.param.bend))
                                       : std::string("StraightWall")) +
               (info.param.throttle > 0.0f ? "Throttle" : "Coasting");
    });

} // namespace cartest

namespace cartest {

// Head on into a wall at a hundred under the player's controller (arrow scheme, nothing touched): the car
// stops dead, and since it cannot move on it is put back at its last checkpoint, as the controller's rule
// for a stuck car says (or, on its roof, righted by flipCar).
TEST(WallHeadOn, StopsTheCarAndTheRespawnFollows) {
    CarWorld w;
    w.ground();
    w.profile->setInt("Multiplayer", 11);
    const game::TrackLayout surface = townWalls();
    wallPiece(w, surface, {0.0f, 0.8f, 40.0f}, 90.0f, {0.8f, 2.0f, 30.0f}); // across the road at z = 40
    engine::Object& checkpoint = w.scene->createObject("7");
    checkpoint.transform.setPosition({0.0f, 3.0f, -30.0f});

    game::CarParts car = w.car(0, {0.0f, 0.9f, 0.0f});
    car.controller->setEnabled(true);
    game::raceMonitor::racing = true;
    w.frames(1);
    car.cpm->lastCp = &checkpoint;
    car.rb->setVelocity({0.0f, 0.0f, kHundred});

    // The hit: from a hundred to a standstill (a tenth of the speed comes back as the bounce).
    const float face = 40.0f - 0.4f - 0.5f * catalog().cars[0].bodySize.z;
    const float hit = w.until([&] { return car.body->transform.position().z > face - 0.3f; }, 3.0f);
    ASSERT_GE(hit, 0.0f) << "the car never reached the wall";
    w.seconds(0.3f);
    std::printf("[ figure ] head-on at 100 km/h: %.1f km/h 0.3 s after the hit\n", kmh(car));
    EXPECT_LT(kmh(car), 15.0f) << "the wall stopped the car";
    EXPECT_LT(car.body->transform.position().z, 40.0f) << "and held it";

    // Pressed against the wall by the automatic throttle, it is stuck: back to the checkpoint.
    const float back = w.until([&] { return car.body->transform.position().z < 0.0f; }, 4.0f);
    ASSERT_GE(back, 0.0f) << "no respawn followed; the car is at z = " << car.body->transform.position().z;
    const glm::vec3 at = car.body->transform.position();
    EXPECT_NEAR(at.z, -30.0f, 1.5f);
    EXPECT_NEAR(at.y, 1.0f, 1.0f) << "two metres below the checkpoint's origin";
}

} // namespace cartest
