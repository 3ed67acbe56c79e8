// Race timing through the game binary: the race clock runs, the result panel lists every car's time, the
// player's time becomes the track's best and the track selection shows it.
#include <regex>
#include <vector>

#include "../cli/cli_run.hpp"

using namespace clitest;

namespace {

// The times on the race clock, one per `print texts` of the race.
std::vector<double> clockReadings(const std::string& out) {
    std::vector<double> seen;
    const std::regex timeLine(R"(text: TIME\ntext: (\d+):(\d\d)\.(\d\d)\n)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), timeLine); it != std::sregex_iterator(); ++it)
        seen.push_back(std::stoi((*it)[1]) * 60 + std::stoi((*it)[2]) + std::stoi((*it)[3]) / 100.0);
    return seen;
}

} // namespace

TEST_F(Cli, TheRaceClockTheFinishTimesAndTheBestTimeAsAPlayerSeesThem) {
    const Result r = run(
        "--headless --seed 3 --script " KESTRUNE_SOURCE_DIR "/tests/scenarios/race_timing.txt " + profile);
    ASSERT_EQ(r.code, 0) << r.out;

    // Two looks at the clock two seconds apart during the race, and the frozen time after it.
    const std::vector<double> readings = clockReadings(r.out);
    ASSERT_GE(readings.size(), 3u) << r.out;
    EXPECT_GT(readings[0], 0.5) << "the clock runs from the end of the countdown";
    EXPECT_NEAR(readings[1] - readings[0], 2.0, 0.1);

    // The result panel: four rows in crossing order, the player's with its time, the rest with theirs or a
    // dash while still racing.
    std::smatch mine;
    ASSERT_TRUE(std::regex_search(r.out, mine, std::regex(R"(text: (\d)\. Ana  (\d+):(\d\d)\.(\d\d)\n)")))
        << r.out;
    const double finish = std::stoi(mine[2]) * 60 + std::stoi(mine[3]) + std::stoi(mine[4]) / 100.0;
    EXPECT_NEAR(readings.back(), finish, 0.011) << "the clock stops at the player's finish";
    int rows = 0;
    const std::regex row(R"(text: [1-4]\. \S+  (\d+:\d\d\.\d\d|-)\n)");
    for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), row); it != std::sregex_iterator(); ++it)
        ++rows;
    EXPECT_EQ(rows, 4) << r.out;
    EXPECT_NE(r.out.find("text: NEW BEST TIME!\n"), std::string::npos) << "the first time is the best";

    // Kept in the profile, and shown on the track selection the next time round.
    std::smatch kept;
    ASSERT_TRUE(std::regex_search(r.out, kept, std::regex(R"(profile: bestTime0 ([0-9.]+)\n)"))) << r.out;
    EXPECT_NEAR(std::stod(kept[1]), finish, 0.011);
    const std::string shown = "text: BEST TIME  " + std::string(mine[2]) + ":" + std::string(mine[3]) + "." +
                              std::string(mine[4]) + "\n";
    EXPECT_NE(r.out.rfind(shown), std::string::npos) << r.out;
}
