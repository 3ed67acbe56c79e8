// The racing line: wide before a bend, at the apex in it, wide again after it, and never closer to an edge
// than its margin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/scenes/racing_line.hpp"
#include "game/scenes/track_builder.hpp"

namespace {

// A rounded rectangle driven clockwise seen from above: right-hand corners, 200 m straights.
std::vector<game::TrackSample> loop() {
    game::TrackLayout t;
    for (glm::vec3 p :
         {glm::vec3(0, 0, 0), glm::vec3(0, 0, 200), glm::vec3(10, 0, 230), glm::vec3(40, 0, 240),
          glm::vec3(240, 0, 240), glm::vec3(270, 0, 230), glm::vec3(280, 0, 200), glm::vec3(280, 0, 0),
          glm::vec3(270, 0, -30), glm::vec3(240, 0, -40), glm::vec3(40, 0, -40), glm::vec3(10, 0, -30)})
        t.points.push_back({p, 16.0f, 0.0f});
    return game::sampleCentreLine(t, 12.0f);
}

} // namespace

TEST(RacingLine, OutsideBeforeTheBendInsideAtTheApexOutsideAfter) {
    const std::vector<game::TrackSample> road = loop();
    const std::vector<float> offset = game::racingLineOffsets(road, 3.0f);
    ASSERT_EQ(offset.size(), road.size());
    // Along the first straight (x = 0, heading +z) the next bend turns right, towards +x: the inside is the
    // right. A line that goes wide keeps left (negative offset) before the bend, and reaches right at it.
    auto nearest = [&](glm::vec3 p) {
        std::size_t best = 0;
        for (std::size_t i = 0; i < road.size(); ++i)
            if (glm::distance(road[i].position, p) < glm::distance(road[best].position, p)) best = i;
        return best;
    };
    const float before = offset[nearest({0, 0, 170})];
    const float apex = offset[nearest({12, 0, 228})];
    const float after = offset[nearest({80, 0, 240})];
    EXPECT_LT(before, -2.0f) << "wide before the bend";
    EXPECT_GT(apex, 2.0f) << "at the apex";
    EXPECT_LT(after, -1.0f) << "wide after it";
    for (std::size_t i = 0; i < road.size(); ++i) EXPECT_LE(std::abs(offset[i]), 8.0f - 3.0f + 1e-4f) << i;
}

// Loops of any count settle the same way, odd ones (whose last sample has no partner on the coarser line
// the search starts from) included; run under the sanitizers, a read past that line fails here.
TEST(RacingLine, AnyNumberOfSamplesGivesTheSameLine) {
    game::TrackLayout t;
    for (glm::vec3 p :
         {glm::vec3(0, 0, 0), glm::vec3(0, 0, 200), glm::vec3(40, 0, 240), glm::vec3(240, 0, 240),
          glm::vec3(280, 0, 200), glm::vec3(280, 0, 0), glm::vec3(240, 0, -40), glm::vec3(40, 0, -40)})
        t.points.push_back({p, 16.0f, 0.0f});
    float apexOf12 = 0.0f;
    for (float spacing : {12.0f, 11.7f, 6.1f, 3.0f}) {
        const std::vector<game::TrackSample> road = game::sampleCentreLine(t, spacing);
        const std::vector<float> offset = game::racingLineOffsets(road, 3.0f);
        float apex = 0.0f;
        for (std::size_t i = 0; i < road.size(); ++i) {
            ASSERT_TRUE(std::isfinite(offset[i])) << road.size() << " samples, at " << i;
            EXPECT_LE(std::abs(offset[i]), 5.0f + 1e-4f);
            apex = std::max(apex, offset[i]);
        }
        if (spacing == 12.0f) apexOf12 = apex;
        EXPECT_NEAR(apex, apexOf12, 0.5f) << road.size() << " samples reach the apex as far";
    }
}

TEST(RacingLine, NoRoomLeavesTheCentreLine) {
    const std::vector<float> offset = game::racingLineOffsets(loop(), 8.0f);
    EXPECT_TRUE(std::all_of(offset.begin(), offset.end(), [](float o) { return o == 0.0f; }));
}
