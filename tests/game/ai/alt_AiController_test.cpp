// alt_AiController: constant-speed travel, waypoint switching, overshoot at long frames, a one-point loop.
#include <gtest/gtest.h>

#include "ai_fixture.hpp"
#include "game/ai/alt_AiController.hpp"

using ai_test::AiFixture;

// At 20 units a second a 0.1 s frame covers 2 units, so five frames reach the first waypoint. The
// last loop covers 16 more: 10 to the second waypoint, where the index wraps to 0, then 6 on the
// way back, too few to switch again.
TEST_F(AiFixture, FollowerTravelsAtItsSpeedAndMovesOnWithinAccuracy) {
    game::Circuit& loop = makeCircuit({{0, 0, 10}, {10, 0, 10}});
    auto& follower = scene().createObject("follower").addComponent<game::alt_AiController>();
    follower.circuit = &loop;
    rt.frame(0.1f); // start: target the first waypoint; then 2 units towards it
    EXPECT_EQ(follower.target, glm::vec3(0, 0, 10));
    EXPECT_NEAR(follower.transform().position().z, 2.0f, 1e-4f);
    for (int i = 0; i < 4; ++i) rt.frame(0.1f); // z 10: the distance before the move was 2
    EXPECT_EQ(follower.currentWp, 1);
    EXPECT_EQ(follower.target, glm::vec3(10, 0, 10));
    for (int i = 0; i < 8; ++i) rt.frame(0.1f);
    EXPECT_EQ(follower.currentWp, 0); // wrapped after the last
}

// The distances before the four moves are 13, 4, 5 and 4. None is within the accuracy, so the
// index stays 0 although the follower crosses the waypoint each time after the first move.
TEST_F(AiFixture, LongFramesCarryTheFollowerPastAWaypointAndItTurnsBack) {
    // Lets the 0.45 s frames below reach the follower whole.
    rt.time().maximumDeltaTime = 1.0f;
    game::Circuit& loop = makeCircuit({{0, 0, 10}, {50, 0, 10}});
    auto& follower = scene().createObject("follower").addComponent<game::alt_AiController>();
    follower.transform().setPosition({0, 0, -3});
    follower.circuit = &loop;
    const float expectedZ[] = {6.0f, 15.0f, 6.0f, 15.0f}; // 9 units a frame: 4 short, then 5 past, and back
    for (float z : expectedZ) {
        rt.frame(0.45f);
        EXPECT_NEAR(follower.transform().position().z, z, 1e-3f);
        EXPECT_EQ(follower.currentWp, 0);
    }
}

TEST_F(AiFixture, OneWaypointLoopGoesBackAndForthThroughIt) {
    game::Circuit& loop = makeCircuit({{0, 0, 5}});
    auto& follower = scene().createObject("follower").addComponent<game::alt_AiController>();
    follower.circuit = &loop;
    float minZ = 1e9f, maxZ = -1e9f;
    // Each frame moves 1 unit. The first step from the origin already puts minZ below 5, so it is
    // maxZ that proves the follower passes through the point.
    for (int i = 0; i < 40; ++i) {
        rt.frame(0.05f);
        minZ = std::min(minZ, follower.transform().position().z);
        maxZ = std::max(maxZ, follower.transform().position().z);
    }
    EXPECT_EQ(follower.currentWp, 0);
    EXPECT_LT(minZ, 5.0f);
    EXPECT_GT(maxZ, 5.0f);
    EXPECT_LT(glm::distance(follower.transform().position(), glm::vec3(0, 0, 5)), 3.5f);
}

// The first frame runs before the test assigns a circuit, the second with one whose waypoint list
// is empty.
TEST_F(AiFixture, FollowerWithoutWaypointsStandsStill) {
    auto& follower = scene().createObject("follower").addComponent<game::alt_AiController>();
    game::Circuit& empty = makeCircuit({});
    rt.frame(0.1f);
    follower.circuit = &empty;
    rt.frame(0.1f);
    EXPECT_EQ(follower.transform().position(), glm::vec3(0.0f));
}
