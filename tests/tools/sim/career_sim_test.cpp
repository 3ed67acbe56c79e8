// The career line of the simulator: the computer driver passes every level in its time, is paid and has
// the pass recorded; the same driver at half throttle fails every one; the line repeats; bad arguments.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

#include "tools/sim/career_sim.hpp"
#include "tools/sim/race_sim.hpp"

namespace {

// Runs career levels with the computer driver, first through tools::runCareerLevel and then
// through the command line of tools::runSim. The direct tests fill fresh options for each level
// and read the report, where a pass must come with pay and a record and a failure with neither.
// The command tests pass string arguments and check the exit code with both streams: 0 puts JSON
// on out, 2 puts the usage on err, and 1 means well-formed arguments that could not be run.
TEST(CareerSim, TheComputerDriverPassesEveryLevelInTimeIsPaidAndRecordsThePass) {
    for (int level = 1; level <= 10; ++level) {
        tools::CareerSimOptions o;
        o.level = level;
        const tools::CareerSimReport r = tools::runCareerLevel(o);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(r.passed) << "level " << level << ": " << tools::careerReportJson(r);
        EXPECT_LT(r.timeUsed, r.timeLimit) << "level " << level;
        // Pay grows by 1000 a level from 3000: level 1 gives 1000 * 3 = 3000 and level 10 gives
        // 12000.
        EXPECT_EQ(r.reward, 1000 * (level + 2)) << "level " << level;
        EXPECT_TRUE(r.recorded) << "level " << level;
        RecordProperty("level" + std::to_string(level) + "_time", std::to_string(r.timeUsed));
    }
}

// A car-gated level is opened by owning its car, so its owner's computer driver must make it too.
TEST(CareerSim, EachCarGatedLevelIsPassedInTheCarThatOpensIt) {
    const struct {
        int level;
        int car;
    } gates[] = {{3, 3}, {5, 4}, {7, 10}, {9, 16}}; // peyote, pecador, cavalcade, phoenix
    for (const auto& g : gates) {
        tools::CareerSimOptions o;
        o.level = g.level;
        o.car = g.car;
        const tools::CareerSimReport r = tools::runCareerLevel(o);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(r.passed) << tools::careerReportJson(r);
    }
}

TEST(CareerSim, HalfThrottleFailsEveryLevel) {
    for (int level = 1; level <= 10; ++level) {
        tools::CareerSimOptions o;
        o.level = level;
        // The throttle is the one setting that differs from the passing test, so a pass here would
        // mean that a level's time limit no longer asks for speed.
        o.throttle = 0.5f;
        const tools::CareerSimReport r = tools::runCareerLevel(o);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_FALSE(r.passed) << "level " << level << ": " << tools::careerReportJson(r);
        EXPECT_EQ(r.reward, 0);
        EXPECT_FALSE(r.recorded);
    }
}

// Both runs share one process, so state left behind by the first would show as a difference in the
// second. The whole line is compared, which means no wall-clock figure may be added to it.
TEST(CareerSim, TheSameArgumentsPrintTheSameLine) {
    const std::vector<std::string> args = {"--level", "3", "--seed", "77", "--car", "3"};
    std::string first;
    for (int run = 0; run < 2; ++run) {
        std::ostringstream out, err;
        ASSERT_EQ(tools::runSim(args, out, err), 0) << err.str();
        if (run == 0)
            first = out.str();
        else
            EXPECT_EQ(out.str(), first);
    }
    const nlohmann::json line = nlohmann::json::parse(first);
    EXPECT_EQ(line["level"], 3);
    EXPECT_EQ(line["car"], "peyote");
    EXPECT_EQ(line["seed"], 77);
    EXPECT_EQ(line["time_limit"], 40.0);
    for (const char* field : {"passed", "time_used", "reward", "throttle"}) EXPECT_TRUE(line.contains(field)) << field;
}

TEST(CareerSim, BadArgumentsGiveTheUsageAndExitTwo) {
    // 0 and 11 lie just outside levels 1 to 10, throttle 0 is refused as well as anything above 1,
    // and --track belongs to races, so it cannot be combined with --level.
    const std::vector<std::vector<std::string>> cases = {
        {"--level", "0"},  {"--level", "11"}, {"--level", "x"},        {"--level", "2", "--throttle", "0"},
        {"--level", "2", "--throttle", "1.5"}, {"--level", "2", "--car", "-1"}, {"--level"},
        {"--level", "2", "--track", "1"}};
    for (const auto& args : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(tools::runSim(args, out, err), 2) << args.back();
        EXPECT_TRUE(out.str().empty());
        EXPECT_EQ(err.str().rfind("usage: kestrune sim --level N", 0), 0u) << err.str();
    }
    std::ostringstream out, err;
    // 40 is a valid number and passes the parsing; it fails later, when the car is looked up,
    // hence exit 1 and a message instead of 2 and the usage.
    EXPECT_EQ(tools::runSim({"--level", "2", "--car", "40"}, out, err), 1) << "no such car in the showroom";
    EXPECT_NE(err.str().find("there is no car 40"), std::string::npos) << err.str();
}

} // namespace
