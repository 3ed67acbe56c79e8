// The scenarios played through the game binary. The first race (first_race.txt): it runs to its end, the
// coin display shows the entry fee and the place reward, and the same seed plays it the same way. From the
// garage to a race (garage_to_race.txt): a car bought and raced under the name of the first run.
#include <regex>

#include "../cli/cli_run.hpp"

using namespace clitest;

namespace {

// The lines of `out` from the first one that starts with `from` to the one before `to` (or the end).
std::string block(const std::string& out, const std::string& from, const std::string& to) {
    const std::size_t a = out.find(from);
    if (a == std::string::npos) return {};
    const std::size_t b = out.find(to, a + from.size());
    return out.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

} // namespace

TEST_F(Cli, AFreshPlayersFirstRaceEndsWithTheRewardOnTheCoinDisplay) {
    const std::string script = KESTRUNE_SOURCE_DIR "/tests/scenarios/first_race.txt";
    std::string first;
    for (int run = 0; run < 2; ++run) {
        std::error_code ec;
        fs::remove(dir / "profile.db", ec);
        const Result r = clitest::run("--headless --seed 7 --script " + script + " " + profile);
        ASSERT_EQ(r.code, 0) << r.out;
        EXPECT_NE(r.out.find("version check: no version label from http://127.0.0.1:9/version.txt"),
                  std::string::npos)
            << "the version server is out of reach: " << r.out;

        // The race screen: the results rows, then the result panel with the place and its coins; after it
        // the home menu, whose coin display shows the balance.
        const std::string result = block(r.out, "text: km/h", "text: QUICK RACE");
        std::smatch place;
        int reward = 0;
        if (std::regex_search(result, place, std::regex(R"(text: \+(\d+) COINS)")))
            reward = std::stoi(place[1]);
        else
            ASSERT_NE(result.find("text: NO COINS THIS TIME"), std::string::npos) << result;
        EXPECT_GT(reward, 0)
            << "seed 7 puts the player on the podium; if the race has changed, choose a seed "
               "that does: "
            << result;
        const int balance = 10000 - 1000 + reward; // the first run's bonus, the entry fee, then the reward
        const std::string home = block(r.out, "text: QUICK RACE", "profile: coins");
        EXPECT_NE(home.find("text: " + std::to_string(balance) + "\n"), std::string::npos) << home;
        EXPECT_NE(r.out.find("profile: coins " + std::to_string(balance) + "\n"), std::string::npos) << r.out;
        EXPECT_NE(result.find("text: Rin\n"), std::string::npos)
            << "the row carries the name of the first run";

        if (run == 0)
            first = r.out;
        else
            EXPECT_EQ(r.out, first) << "the same seed, the same game";
    }
}

TEST_F(Cli, ANewPlayerBuysTheZondaAndRacesItUnderTheNameOfTheFirstRun) {
    const std::string script = KESTRUNE_SOURCE_DIR "/tests/scenarios/garage_to_race.txt";
    const Result r = clitest::run("--headless --seed 3 --script " + script + " " + profile);
    ASSERT_EQ(r.code, 0) << r.out; // its own lines check the purchase, and that the race's car is a zonda

    // The results rows sit between the race screen's camera buttons and the checkpoint counter.
    const std::string rows = block(r.out, "text: NEXT CAR", "text: CHECKPOINT");
    EXPECT_NE(rows.find("text: Asha Rao\n"), std::string::npos) << "the player's row: " << rows;
    // The result panel's coin card shows the balance: 5000 after the zonda, less the fee, plus any reward.
    std::smatch shown, stored;
    ASSERT_TRUE(std::regex_search(r.out, shown, std::regex(R"(text: COINS\ntext: (-?\d+)\n)"))) << r.out;
    ASSERT_TRUE(std::regex_search(r.out, stored, std::regex(R"(profile: coins (-?\d+)\n)"))) << r.out;
    EXPECT_EQ(shown[1], stored[1]);
    EXPECT_GE(std::stoi(stored[1]), 4000);
}
