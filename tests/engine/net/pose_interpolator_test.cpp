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
