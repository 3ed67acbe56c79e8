// The first career level (career_level1.txt) played through the game binary: passed by the computer
// driver in its time, 3000 coins more (on the 10000 of the first run) on the pass panel and in the
// profile, the same way for the same seed.
#include <regex>

#include "../cli/cli_run.hpp"

using namespace clitest;

TEST_F(Cli, AFreshPlayersFirstCareerLevelIsPassedAndPaysThreeThousand) {
    const std::string script = KESTRUNE_SOURCE_DIR "/tests/scenarios/career_level1.txt";
    std::string first;
    for (int run = 0; run < 2; ++run) {
        std::error_code ec;
        fs::remove(dir / "profile.db", ec);
        const Result r = clitest::run("--headless --seed 4 --script " + script + " " + profile);
        ASSERT_EQ(r.code, 0) << r.out;
        // The pass panel: its reward, the time it took within the limit, and the balance.
        EXPECT_NE(r.out.find("text: LEVEL 1 PASSED\ntext: +3000 COINS\n"), std::string::npos) << r.out;
        std::smatch time;
        ASSERT_TRUE(std::regex_search(r.out, time, std::regex(R"(text: TIME (\d+\.\d+) s)"))) << r.out;
        EXPECT_LT(std::stod(time[1]), 20.0);
        EXPECT_NE(r.out.find("text: NEW BEST TIME!\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("text: COINS\ntext: 13000\n"), std::string::npos) << "the panel's coin display";
        EXPECT_EQ(r.out.find("text: TIME IS UP"), std::string::npos) << "no fail";
        EXPECT_NE(r.out.find("profile: coins 13000\nprofile: coins 13000\n"), std::string::npos)
            << "after the pass and back home: " << r.out;
        if (run == 0)
            first = r.out;
        else
            EXPECT_EQ(r.out, first) << "the same seed, the same game";
    }
}
