// The ads played through the game binary (race_claim_video.txt), with the network check dialling a
// listener of the test's own: after a race the interstitial, then the claim video watched to its end
// adds exactly 5000 coins, and the same seed plays it the same way.
#include <regex>

#include "../cli/cli_run.hpp"
#include "tests/engine/web/loopback_http_server.hpp"

using namespace clitest;

TEST_F(Cli, AfterARaceTheClaimVideoWatchedToItsEndPaysExactly5000) {
    webtest::LoopbackListener probe(1024); // never accepts: a connection that opens is all the check needs
    std::ofstream(dir / "settings.json") << R"({"versionFile": "http://127.0.0.1:9/version.txt",
        "reachabilityProbe": "127.0.0.1:)"
                                         << probe.port() << R"(", "roomServer": "127.0.0.1:9"})";
    const std::string script = KESTRUNE_SOURCE_DIR "/tests/scenarios/race_claim_video.txt";
    std::string first;
    for (int run = 0; run < 2; ++run) {
        std::error_code ec;
        fs::remove(dir / "profile.db", ec);
        const Result r = clitest::run("--headless --seed 5 --scene 3 --script " + script + " " + profile);
        ASSERT_EQ(r.code, 0) << r.out;
        const std::regex balance(R"(profile: coins (-?\d+)\n)");
        std::vector<int> seen;
        for (auto it = std::sregex_iterator(r.out.begin(), r.out.end(), balance);
             it != std::sregex_iterator(); ++it)
            seen.push_back(std::stoi((*it)[1]));
        ASSERT_EQ(seen.size(), 2u) << r.out;
        EXPECT_GE(seen[0], 9000) << "the entry fee, then the place's reward";
        EXPECT_EQ(seen[1] - seen[0], 5000) << r.out;
        if (run == 0)
            first = r.out;
        else
            EXPECT_EQ(r.out, first) << "the same seed, the same game";
    }
}
