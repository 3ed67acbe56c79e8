// Track builder: the test loop's file, its checkpoints, circuit and grid, and the road and walls it lays.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_world.hpp"
#include "game/ai/Circuit.hpp"
#include "game/ai/circuit_debug_view.hpp"
#include "game/race/numberCheckPoints.hpp"
#include "game/scenes/track_builder.hpp"
#include "tests/game/race/race_fixture.hpp"

using race_test::Object;
using race_test::RaceFixture;

namespace {

// Loads the test loop's JSON file, builds it into a physics scene and checks the result by
// positions, directions and ray casts. Each TrackTest calls build() first: it fills layout and
// track, then runs one frame, after which the checkpoints carry their numbers. Loops over
// checkpoints and waypoints wrap from the last to the first, because the circuit is closed. The
// refusal test uses the plain race fixture, since no track is built there.
const std::string kTestLoop = std::string(KESTRUNE_SOURCE_DIR) + "/content/tracks/test_loop.json";

struct TrackTest : RaceFixture {
    game::TrackLayout layout;
    game::BuiltTrack track;

    // It returns void because the ASSERT macros leave the function with a bare return. Loading
    // comes before building, as buildTrack() takes its data from layout.
    void build() {
        std::string error;
        ASSERT_TRUE(game::loadTrackLayout(kTestLoop, layout, error)) << error;
        track = game::buildTrack(scene(), layout);
        ASSERT_TRUE(track.ok) << track.error;
        rt.time().fixedDeltaTime = engine::kPhysicsStep;
        frame(); // starts: the numbering runs
    }
    // The ray starts 5 m above the point and is 20 m long, so it finds ground down to 15 m below
    // it. hit is meaningful only when the function returns true.
    bool rayDown(const glm::vec3& from, engine::RaycastHit& hit) {
        return scene().system<engine::PhysicsWorld>().raycast(from + glm::vec3(0, 5, 0), {0, -1, 0}, 20, hit);
    }
};

} // namespace

TEST_F(TrackTest, CheckpointsAreNumberedTriggersInDrivingOrder) {
    build();
    ASSERT_GE(layout.checkpoints, 12);
    ASSERT_EQ(track.checkpoints.size(), static_cast<std::size_t>(layout.checkpoints));
    EXPECT_NE(track.checkpointContainer->getComponent<game::numberCheckPoints>(), nullptr);
    // The container's children must be the same objects in the same order as the list, so that
    // numbering by child order agrees with driving order.
    EXPECT_EQ(track.checkpointContainer->children(), track.checkpoints);
    float travelled = 0.0f;
    for (std::size_t i = 0; i < track.checkpoints.size(); ++i) {
        Object& cp = *track.checkpoints[i];
        EXPECT_EQ(cp.name, std::to_string(i));
        EXPECT_EQ(cp.tag, "checkpoint");
        EXPECT_TRUE(cp.children().empty());
        auto* box = cp.getComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isTrigger);
        // The modulo closes the loop: with 12 checkpoints, number 11 is followed by (11 + 1) % 12
        // = 0.
        Object& next = *track.checkpoints[(i + 1) % track.checkpoints.size()];
        const glm::vec3 toNext = next.transform.position() - cp.transform.position();
        travelled += glm::length(toNext);
        // Both vectors have unit length, so a dot product above 0.3 means the next checkpoint lies
        // within about 72 degrees of straight ahead. That leaves room for bends but catches a
        // checkpoint facing backwards.
        EXPECT_GT(glm::dot(cp.transform.forward(), glm::normalize(toNext)), 0.3f) << "checkpoint " << i;
        engine::RaycastHit hit;
        ASSERT_TRUE(rayDown(cp.transform.position(), hit)) << i;
        EXPECT_EQ(hit.object->parent(), track.road) << i; // the trigger stands on the road
    }
    // The sum follows straight lines between checkpoints, which cut the bends, so it may differ
    // from the track's length by a tenth: for 600 m, anything from 540 to 660 passes.
    EXPECT_NEAR(travelled, track.length, 0.1f * track.length);
    EXPECT_GT(track.length, 500.0f);
}

TEST_F(TrackTest, CircuitAndGridAreReadyForTheDrivers) {
    build();
    EXPECT_EQ(scene().findWithTag("circuit"), track.circuitObject);
    ASSERT_NE(track.circuit, nullptr);
    const auto& wps = track.circuit->waypoints;
    ASSERT_GT(wps.size(), 50u);
    // The gap from the last waypoint back to the first is held to the same limits as the others.
    for (std::size_t i = 0; i < wps.size(); ++i) {
        const float gap =
            glm::distance(wps[i]->transform.position(), wps[(i + 1) % wps.size()]->transform.position());
        EXPECT_GT(gap, 2.0f) << i; // more than a tracker step, so it never skips one
        EXPECT_LT(gap, 10.0f) << i;
    }
    ASSERT_EQ(track.gridSlots.size(), static_cast<std::size_t>(layout.gridSlots));
    // Checkpoint 0 serves as the start line for the grid.
    const glm::vec3 line = track.checkpoints[0]->transform.position();
    for (Object* slot : track.gridSlots) {
        const glm::vec3 toLine = line - slot->transform.position();
        // The dot product is the distance to the line measured along the slot's heading. A
        // sideways offset adds nothing to it, so slots left and right of the middle are judged
        // alike.
        EXPECT_GT(glm::dot(slot->transform.forward(), toLine), 5.0f) << slot->name << " lies behind the line";
        engine::RaycastHit hit;
        ASSERT_TRUE(rayDown(slot->transform.position(), hit));
        EXPECT_EQ(hit.object->parent(), track.road);
    }
    // Starting b at a + 1 compares each pair once and never a slot with itself; four slots make
    // six pairs.
    for (std::size_t a = 0; a < track.gridSlots.size(); ++a)
        for (std::size_t b = a + 1; b < track.gridSlots.size(); ++b)
            EXPECT_GT(glm::distance(track.gridSlots[a]->transform.position(),
                                    track.gridSlots[b]->transform.position()),
                      4.0f);
}

TEST_F(TrackTest, WallsStandOnBothSidesOfTheRoad) {
    build();
    auto& world = scene().system<engine::PhysicsWorld>();
    // Every third checkpoint is sampled: 0, 3, 6, 9 and so on.
    for (std::size_t i = 0; i < track.checkpoints.size(); i += 3) {
        const engine::Transform& t = track.checkpoints[i]->transform;
        // Raising the start by half a metre lets the sideways ray run above the road surface and
        // meet the wall.
        const glm::vec3 from = t.position() + glm::vec3(0, 0.5f, 0);
        for (float side : {-1.0f, 1.0f}) {
            engine::RaycastHit hit;
            ASSERT_TRUE(world.raycast(from, t.right() * side, 30.0f, hit)) << i;
            EXPECT_EQ(hit.object->parent(), track.barriers) << i;
            // The tolerance accepts walls from 6.5 to 9.5 m from the checkpoint, on either side.
            EXPECT_NEAR(hit.distance, 8.0f, 1.5f) << i; // half of the 16 m road
        }
    }
}

TEST_F(TrackTest, DebugViewDrawsTheLoop) {
    build();
    Object* view = game::addCircuitDebugView(*track.circuit);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parent(), track.circuitObject);
    // A circuit with a single waypoint has no stretch to draw, so the call must return null and
    // not an empty view.
    game::Circuit& single = scene().createObject("one").addComponent<game::Circuit>();
    single.waypoints.push_back(track.checkpoints[0]);
    EXPECT_EQ(game::addCircuitDebugView(single), nullptr);
}

TEST_F(RaceFixture, BrokenTrackFilesAreRefusedWithAReason) {
    game::TrackLayout layout;
    std::string error;
    EXPECT_FALSE(game::loadTrackLayout("/nonexistent/track.json", layout, error));
    EXPECT_EQ(error, "/nonexistent/track.json: cannot be read (missing or not a file)");

    const std::string path = testing::TempDir() + "two_points.json";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded. The second write below replaces the contents in the same way.
    std::ofstream(path) << R"({"points": [{"position": [0, 0, 0]}, {"position": [0, 0, 10]}]})";
    EXPECT_FALSE(game::loadTrackLayout(path, layout, error));
    // The message quotes the refused value in compact form and cuts it short with dots, so a long
    // list cannot flood it.
    EXPECT_EQ(error, path + ": field \"points\" must be a list of 3 to 1000 entries, not "
                            "[{\"position\":[0,0,0]},{\"position\":[0,...");

    // This file is wrong twice, with one point where three are needed and a position of two
    // numbers. Only the path is therefore expected in the message, whichever fault is reported
    // first.
    std::ofstream(path) << R"({"points": [{"position": [0, 0]}]})";
    EXPECT_FALSE(game::loadTrackLayout(path, layout, error));
    EXPECT_NE(error.find(path), std::string::npos);
}
