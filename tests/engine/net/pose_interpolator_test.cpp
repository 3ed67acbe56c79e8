// Where another client's copy stands between, before and after the poses that reached us.
#include <gtest/gtest.h>

#include "engine/net/pose_interpolator.hpp"

using namespace engine::net;

namespace {
PoseRecord at(std::uint32_t timeUs, float x, float vx = 0.0f) {
    PoseRecord p;
    p.time = timeUs;
    p.position[0] = x;
    p.velocity[0] = vx;
    return p;
}
float xAt(const PoseInterpolator& ip, std::int64_t localUs, float delay = 0.1f, float extra = 0.25f) {
    glm::vec3 pos;
    glm::quat rot;
    EXPECT_TRUE(ip.sample(localUs, delay, extra, pos, rot));
    return pos.x;
}
} // namespace

TEST(PoseInterpolator, BlendsRunsOnAndHoldsAtTheEnds) {
    PoseInterpolator ip;
    // Sender clock 1 s behind ours, 50 ms apart, moving 1 unit per pose.
    for (int i = 0; i < 4; ++i) ip.push(at(1000000 + i * 50000, static_cast<float>(i), 20.0f), 2000000 + i * 50000);
    struct Case {
        std::int64_t localUs;
        float x;
    } cases[] = {
        {2000000, 0.0f},          // before the oldest (shown 100 ms late): the oldest
        {2100000 + 25000, 0.5f},  // halfway between the first two
        {2100000 + 150000, 3.0f}, // the newest exactly
        {2100000 + 200000, 4.0f}, // 50 ms past it: on at its velocity
        {2100000 + 900000, 8.0f}, // far past it: at most 250 ms of running on
    };
    for (auto& c : cases) EXPECT_NEAR(xAt(ip, c.localUs), c.x, 1e-3f) << c.localUs;
}

TEST(PoseInterpolator, IgnoresLatePosesAndSurvivesTheClockWrapping) {
    PoseInterpolator ip;
    const std::uint32_t nearWrap = 0xFFFFFFFFu - 60000u;
    ip.push(at(nearWrap, 0.0f), 1000000);
    ip.push(at(nearWrap + 50000u, 1.0f), 1050000);
    ip.push(at(nearWrap + 100000u, 2.0f), 1100000); // wrapped past zero
    ip.push(at(nearWrap + 50000u, 9.0f), 1110000);  // a late copy of an older pose
    EXPECT_NEAR(xAt(ip, 1100000, 0.0f, 0.0f), 2.0f, 1e-3f);
    EXPECT_NEAR(xAt(ip, 1075000, 0.0f, 0.0f), 1.5f, 1e-3f);
}

// Frame after frame, news that ends a run past the newest pose does not make the copy jump: the gap closes
// within a few frames.
TEST(PoseInterpolator, FollowingClosesTheGapNewsOpensInsteadOfJumping) {
    PoseInterpolator ip;
    ip.push(at(1000000, 0.0f, 20.0f), 2000000);
    ip.push(at(1050000, 1.0f, 20.0f), 2050000);
    glm::vec3 pos;
    glm::quat rot;
    std::int64_t local = 2150000; // shows the sender's 1.05 s: the newest
    float last = 0.0f;
    for (; local <= 2200000; local += 10000) { // runs on at 20 m/s: x 2.0 at 1.10 s
        ASSERT_TRUE(ip.follow(local, 0.1f, 0.25f, pos, rot));
        last = pos.x;
    }
    EXPECT_NEAR(last, 2.0f, 1e-3f);
    // The pose of 1.15 s comes in, 1 m further on than the run had it: 10 ms later the news says 2.8.
    ip.push(at(1150000, 4.0f, 20.0f), 2200000);
    ASSERT_TRUE(ip.follow(local, 0.1f, 0.25f, pos, rot));
    EXPECT_NEAR(pos.x, 2.2f, 0.05f) << "on from where it was shown, not at 2.8";
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(ip.follow(local += 10000, 0.1f, 0.25f, pos, rot));
    glm::vec3 plain;
    ASSERT_TRUE(ip.sample(local, 0.1f, 0.25f, plain, rot));
    EXPECT_NEAR(pos.x, plain.x, 0.03f) << "and 0.3 s later it is where the news says";
}

// A wide gap (a car that shot ahead while two of its poses were lost) closes no faster than closeSpeed.
TEST(PoseInterpolator, AWideGapClosesAtAHeldSpeed) {
    PoseInterpolator ip;
    ip.push(at(1000000, 0.0f, 20.0f), 2000000);
    ip.push(at(1050000, 1.0f, 20.0f), 2050000);
    glm::vec3 pos, plain;
    glm::quat rot;
    std::int64_t local = 2150000;
    for (; local <= 2200000; local += 10000) ASSERT_TRUE(ip.follow(local, 0.1f, 0.25f, pos, rot));
    // 100 m/s by the news: at 1.11 s it puts the car 2.5 m ahead of the run.
    ip.push(at(1150000, 7.17f, 100.0f), 2200000);
    ASSERT_TRUE(ip.follow(local, 0.1f, 0.25f, pos, rot));
    float gap = 0.0f;
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(ip.sample(local, 0.1f, 0.25f, plain, rot));
        gap = plain.x - pos.x;
        ASSERT_TRUE(ip.follow(local += 10000, 0.1f, 0.25f, pos, rot));
        ASSERT_TRUE(ip.sample(local, 0.1f, 0.25f, plain, rot));
        EXPECT_LE(gap - (plain.x - pos.x), PoseInterpolator::closeSpeed * 0.01f + 1e-3f) << "frame " << i;
    }
    EXPECT_NEAR(pos.x, plain.x, 0.02f) << "all but closed within 0.3 s";
}

// A car put back on the road between two poses is shown where it was until that moment, then there: never
// sliding across the ground between; a car that only drives fast is blended as ever.
TEST(PoseInterpolator, ACarPutElsewhereIsNotSlidAcross) {
    struct Case {
        float secondX, speed; // the second pose, 50 ms after one at x=0, both at `speed` m/s
        float halfway;        // where it is shown 25 ms after the first
    } cases[] = {{40.0f, 0.0f, 0.0f}, {40.0f, 4.0f, 0.1f}, {4.0f, 80.0f, 2.0f}};
    for (const Case& c : cases) {
        PoseInterpolator ip;
        ip.push(at(1000000, 0.0f, c.speed), 2000000);
        ip.push(at(1050000, c.secondX, c.speed), 2050000);
        EXPECT_NEAR(xAt(ip, 2125000), c.halfway, 1e-3f) << c.secondX << " at " << c.speed;
        EXPECT_NEAR(xAt(ip, 2150000), c.secondX, 1e-3f);
    }
}
