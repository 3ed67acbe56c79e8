// `kestrune sim`: arguments, the usage line, the JSON line and its repeatability.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sim/race_sim.hpp"

namespace {

// Checks the simulator's command at two depths: parseSimArgs alone, to see which option fields the
// arguments set, and runSim as a whole, to see exit codes, streams and the printed JSON. Refused
// arguments must leave out empty and explain themselves on err, while help and results go to out.
// Repeat runs are compared only after the wall-clock field is masked, because it changes from run
// to run. The last test skips the command line and calls runRace with options it fills itself.
struct BadArgs {
    std::vector<std::string> args;
    const char* why;
};

class SimBadArgs : public ::testing::TestWithParam<BadArgs> {};

// One bad command line per case. Searching backwards from position 0 can match only at the very
// start, so the usage must come first on err; the reason may stand anywhere in the text.
TEST_P(SimBadArgs, GiveTheUsageLineAndExitTwo) {
    std::ostringstream out, err;
    EXPECT_EQ(tools::runSim(GetParam().args, out, err), 2);
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(err.str().rfind("usage: kestrune sim [--track 0|1|2] [--cars N] [--laps L] [--seed S]", 0), 0u);
    EXPECT_NE(err.str().find(GetParam().why), std::string::npos) << err.str();
}

// The numeric cases sit just past the accepted ranges: 33 cars is one above the 32 that parse
// elsewhere in these tests, and track 3 is one above the last track. A flag at the end of the line
// without its value has a message of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, SimBadArgs,
    ::testing::Values(BadArgs{{"--track", "3"}, "--track cannot be \"3\""},
                      BadArgs{{"--track", "-1"}, "--track"}, BadArgs{{"--track", "x"}, "--track"},
                      BadArgs{{"--cars", "0"}, "--cars"}, BadArgs{{"--cars", "33"}, "--cars"},
                      BadArgs{{"--laps", "0"}, "--laps"}, BadArgs{{"--seed", "-5"}, "--seed"},
                      BadArgs{{"--seed"}, "--seed needs a value"},
                      BadArgs{{"--fast"}, "unknown argument \"--fast\""}, BadArgs{{"4"}, "unknown argument"},
                      BadArgs{{"--player", "fast"}, "--player cannot be \"fast\""},
                      BadArgs{{"--sweep", "0"}, "--sweep cannot be \"0\""},
                      BadArgs{{"--sweep"}, "--sweep needs a value"}));

// A sweep's options hold those of its races in race, so one parse fills both. The second call
// reuses s, which is why only the fields its own arguments name are checked after it.
TEST(SimArgs, ThePlayerTheTelemetryAndTheSweep) {
    tools::SweepOptions s;
    std::string error;
    ASSERT_TRUE(tools::parseSimArgs({"--player", "hands-off", "--telemetry", "--sweep", "20"}, s, error)) << error;
    EXPECT_EQ(s.race.player, tools::SimPlayer::HandsOff);
    EXPECT_TRUE(s.race.telemetry);
    EXPECT_EQ(s.seeds, 20);
    EXPECT_FALSE(s.oneTrack) << "every track unless --track names one";
    ASSERT_TRUE(tools::parseSimArgs({"--player", "autopilot", "--track", "0", "--seed", "21"}, s, error));
    EXPECT_EQ(s.race.player, tools::SimPlayer::Autopilot);
    EXPECT_TRUE(s.oneTrack);
    EXPECT_EQ(s.race.seed, 21u);
}

// Each tuning field can be unset, which differs from being zero, and tests as false until its flag
// is given. 22.5 and 3 are exact as floats, so they can be compared for equality.
TEST(SimArgs, ATuningTriedOnEveryComputerDriver) {
    tools::SimOptions o;
    std::string error;
    ASSERT_TRUE(tools::parseSimArgs({"--look-ahead", "22.5", "--brake", "3"}, o, error)) << error;
    EXPECT_EQ(o.tuning.lookAhead, 22.5f);
    EXPECT_EQ(o.tuning.brakeSensitivity, 3.0f);
    EXPECT_FALSE(o.tuning.steeringSensitivity) << "a field not named keeps the track's own";
    EXPECT_FALSE(o.tuning.accelSensitivity);
    // Most of these are numbers outside a field's range. The nan case matters because every
    // ordered comparison with it is false, so a check written only as "below the minimum or above
    // the maximum" would let it through.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--look-ahead", "1"}, {"--steering", "1.5"}, {"--accel", "-0.1"},
          {"--brake", "x"}, {"--look-ahead", "nan"}}) {
        std::ostringstream out, err;
        EXPECT_EQ(tools::runSim(bad, out, err), 2) << bad[0] << " " << bad[1];
    }
}

// Two races from seed 30 on one track. The other tracks must be absent from the JSON, not present
// with zero races, and with a single track its top-two count has to equal the overall one.
TEST(Sim, ASweepOfOneTrackFromASeed) {
    std::ostringstream out, err;
    ASSERT_EQ(tools::runSim({"--sweep", "2", "--track", "1", "--seed", "30", "--player", "autopilot"}, out, err),
              0)
        << err.str();
    const auto j = nlohmann::json::parse(out.str());
    EXPECT_EQ(j.at("first_seed"), 30);
    EXPECT_EQ(j.at("races"), 2);
    EXPECT_FALSE(j.contains("track0"));
    EXPECT_EQ(j.at("track1").at("races"), 2);
    EXPECT_EQ(j.at("track1").at("player_top_two"), j.at("player_top_two"));
}

// Help that was asked for is a success: it goes to out with exit 0, unlike the same usage after a
// mistake, which goes to err with exit 2.
TEST(SimArgs, HelpPrintsTheUsage) {
    std::ostringstream out, err;
    EXPECT_EQ(tools::runSim({"--help"}, out, err), 0);
    EXPECT_EQ(out.str().rfind("usage: kestrune sim", 0), 0u);
    EXPECT_NE(out.str().find("wall_seconds"), std::string::npos) << "the usage says which field varies";
}

TEST(SimArgs, DefaultsAndValues) {
    tools::SimOptions o;
    std::string error;
    ASSERT_TRUE(tools::parseSimArgs({}, o, error));
    EXPECT_EQ(o.track, 0);
    EXPECT_EQ(o.cars, 4);
    EXPECT_EQ(o.laps, 1);
    EXPECT_EQ(o.seed, 1u);
    // This seed is 2^64 - 1, the largest the field can hold; parsing it through a signed integer
    // or a double would refuse or change it.
    ASSERT_TRUE(tools::parseSimArgs(
        {"--seed", "18446744073709551615", "--cars", "32", "--track", "2", "--laps", "3"}, o, error));
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.cars, 32);
    EXPECT_EQ(o.track, 2);
    EXPECT_EQ(o.laps, 3);
}

// Replaces the value of wall_seconds with an underscore and leaves the rest of the line as it was,
// so that two lines can be compared as text.
std::string withoutWallClock(const std::string& line) {
    return std::regex_replace(line, std::regex("\"wall_seconds\":[0-9.]+"), "\"wall_seconds\":_");
}

// Both runs happen in one process, so the second also shows whether the first left anything behind
// that affects a race.
TEST(Sim, TheSameArgumentsGiveTheSameLine) {
    const std::vector<std::string> args = {"--track", "0", "--cars", "3", "--seed", "7"};
    std::ostringstream a, b, err;
    ASSERT_EQ(tools::runSim(args, a, err), 0) << err.str();
    ASSERT_EQ(tools::runSim(args, b, err), 0) << err.str();
    EXPECT_EQ(withoutWallClock(a.str()), withoutWallClock(b.str()));
    std::ostringstream c;
    ASSERT_EQ(tools::runSim({"--track", "0", "--cars", "3", "--seed", "8"}, c, err), 0);
    EXPECT_NE(withoutWallClock(a.str()), withoutWallClock(c.str())) << "the seed changes the race";
}

TEST(Sim, PrintsOneJsonLineOfTheRace) {
    std::ostringstream out, err;
    ASSERT_EQ(tools::runSim({"--track", "2", "--cars", "2", "--seed", "3"}, out, err), 0) << err.str();
    const std::string text = out.str();
    ASSERT_FALSE(text.empty());
    // The first newline must be the last character, which proves both that the line is ended and
    // that nothing follows it.
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";
    const auto j = nlohmann::json::parse(text);
    EXPECT_EQ(j.at("track"), 2);
    EXPECT_EQ(j.at("cars"), 2);
    EXPECT_EQ(j.at("laps"), 1);
    EXPECT_EQ(j.at("seed"), 3);
    EXPECT_GT(j.at("frames").get<int>(), 0);
    EXPECT_GT(j.at("sim_seconds").get<double>(), 7.0) << "the countdown alone takes 7 s";
    EXPECT_GE(j.at("wall_seconds").get<double>(), 0.0);
    const auto& results = j.at("results");
    ASSERT_EQ(results.size(), 2u);
    // Starts at 0 and then holds the previous car's time: finish times may be equal but must not
    // fall from one place to the next, while places count from 1.
    double last = 0.0;
    for (std::size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i].at("place"), static_cast<int>(i) + 1);
        EXPECT_FALSE(results[i].at("name").get<std::string>().empty());
        EXPECT_FALSE(results[i].at("car").get<std::string>().empty());
        const double t = results[i].at("finish_time").get<double>();
        EXPECT_GE(t, last);
        last = t;
    }
}

TEST(Sim, TimingAddsTheStartUpCpuTimeAndNothingElse) {
    std::ostringstream plain, timed, err;
    ASSERT_EQ(tools::runSim({"--cars", "2", "--seed", "3"}, plain, err), 0) << err.str();
    ASSERT_EQ(tools::runSim({"--cars", "2", "--seed", "3", "--timing"}, timed, err), 0) << err.str();
    const auto p = nlohmann::json::parse(plain.str());
    auto t = nlohmann::json::parse(timed.str());
    EXPECT_FALSE(p.contains("startup_cpu_seconds"));
    ASSERT_TRUE(t.contains("startup_cpu_seconds"));
    EXPECT_GT(t.at("startup_cpu_seconds").get<double>(), 0.0);
    t.erase("startup_cpu_seconds");
    // Only the results are compared, since wall_seconds may differ between two runs whether or not
    // timing is on.
    EXPECT_EQ(t.at("results"), p.at("results")) << "timing a race does not change it";
}

TEST(Sim, MoreCarsThanTheGameGridGetALargerGrid) {
    // Up to the simulator's largest grid, whose last row still stands on the start straight.
    for (int cars : {8, tools::kSimMaxCars}) {
        // Setting the options directly leaves the argument parser out, so a failure here comes
        // from the race itself. Every car must also finish, not merely find a place on the grid.
        tools::SimOptions o;
        o.cars = cars;
        o.seed = 5;
        const tools::SimReport r = tools::runRace(o);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(r.results.size(), static_cast<std::size_t>(cars));
        EXPECT_TRUE(r.allFinished()) << cars << " cars";
    }
}

} // namespace
