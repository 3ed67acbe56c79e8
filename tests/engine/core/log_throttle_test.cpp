// LogThrottle: a line written every frame goes out at most once per interval, followed later by a count.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.hpp"

namespace {

struct Throttled : ::testing::Test {
    engine::Log log;
    std::shared_ptr<engine::MemorySink> sink = std::make_shared<engine::MemorySink>();
    engine::LogThrottle throttle;
    void SetUp() override { log.addSink(sink); }
    // One line a frame at 60 frames a second for `seconds`, starting at `from`.
    void frames(double from, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
            throttle.info(log, "Arross Controls Value", "Arross Controls Value\t0", from + i / 60.0);
    }
};

} // namespace

TEST_F(Throttled, AMinuteOfFramesWritesSixtyLinesAndTheirCounts) {
    frames(0.0, 60.0);
    EXPECT_EQ(sink->count("Arross Controls Value\t0"), 60u);
    EXPECT_EQ(sink->count("\"Arross Controls Value\" repeated 59 more times"), 59u)
        << "each line after the first says how many were held back in between";
    EXPECT_EQ(throttle.heldBack(), 59u) << "the last second's are still held";
}

TEST_F(Throttled, TheFirstLineGoesOutAtOnceUnchangedAndALoneLaterOneToo) {
    throttle.info(log, "Working", "Working", 5.0);
    ASSERT_EQ(sink->entries().size(), 1u);
    EXPECT_EQ(sink->entries()[0].line, "Working");
    throttle.info(log, "Working", "Working", 5.5); // held
    throttle.info(log, "Working", "Working", 9.0);
    ASSERT_EQ(sink->entries().size(), 3u);
    EXPECT_EQ(sink->entries()[1].line, "\"Working\" repeated 1 more time");
    EXPECT_EQ(sink->entries()[2].line, "Working");
}

TEST_F(Throttled, AFrozenClockHoldsEverythingBack) {
    frames(0.0, 0.1);
    for (int i = 0; i < 500; ++i) throttle.info(log, "Triggerd", "Triggerd", 0.1); // paused
    EXPECT_EQ(sink->entries().size(), 1u);
    EXPECT_EQ(throttle.heldBack(), 505u);
}
