// Four copies of the game race one room through a server whose namespaced link loses 10 % of its packets
// each way, with what the server sends held 100 ms on the way: the race finishes with the same board
// everywhere, and each car another client shows stays near where its owner had it at the moment the shown
// pose stands for.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include <glm/glm.hpp>

#include "tests/faults/delay_relay.hpp"
#include "tests/faults/namespace_link.hpp"
#include "tests/scenarios/online_rig.hpp"
#include "tests/server/server_process.hpp"

using namespace onlinetest;

namespace {

struct OwnSample {
    std::int64_t t; // µs, unwrapped
    glm::vec3 p;
};
struct ShownSample {
    std::uint32_t view;
    std::int64_t standsFor, now; // µs, unwrapped like the owners' times
    glm::vec3 p;
};

// Low 32 bits of microseconds, as the logs hold them, made one line of time from the first one seen.
struct Unwrap {
    bool started = false;
    std::int64_t base = 0;
    std::uint32_t first = 0;
    std::int64_t operator()(std::uint32_t t) {
        if (!started) {
            started = true;
            first = t;
        }
        return static_cast<std::int32_t>(t - first) + base;
    }
};

struct Logs {
    std::map<std::uint32_t, std::vector<OwnSample>> own; // by view, from every owner's log
    std::vector<std::vector<ShownSample>> shown;          // per viewer
};

Logs readLogs(const std::vector<Player*>& players) {
    Logs logs;
    Unwrap clock; // one machine, one steady clock: every log on one line of time
    for (Player* p : players) {
        std::istringstream in(clitest::readFile(p->poses()));
        std::vector<ShownSample> seen;
        std::string kind;
        while (in >> kind) {
            std::uint32_t view = 0, a = 0, b = 0;
            glm::vec3 pos;
            if (kind == "O") {
                in >> view >> a >> pos.x >> pos.y >> pos.z;
                logs.own[view].push_back({clock(a), pos});
            } else {
                in >> view >> a >> b >> pos.x >> pos.y >> pos.z;
                seen.push_back({view, clock(a), clock(b), pos});
            }
        }
        logs.shown.push_back(std::move(seen));
    }
    for (auto& [view, samples] : logs.own)
        std::sort(samples.begin(), samples.end(), [](auto& x, auto& y) { return x.t < y.t; });
    return logs;
}

// The owner's pose at a moment, between its frames; false outside its log.
bool ownerAt(const std::vector<OwnSample>& s, std::int64_t t, glm::vec3& p) {
    auto it = std::lower_bound(s.begin(), s.end(), t, [](const OwnSample& x, std::int64_t v) { return x.t < v; });
    if (it == s.begin() || it == s.end()) return false;
    const OwnSample& b = *it;
    const OwnSample& a = *(it - 1);
    const float f = b.t == a.t ? 0.0f : static_cast<float>(t - a.t) / static_cast<float>(b.t - a.t);
    p = glm::mix(a.p, b.p, f);
    return true;
}

double percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

} // namespace

TEST(OnlineFault, FourPlayersRaceALossyDelayedLinkToOneBoardWithShownCarsNearTheirOwners) {
    kestrune_test::Namespace ns;
    if (!ns.up) GTEST_SKIP() << "needs root and network namespaces (ip netns); the CI runs as root";
    if (!ns.setLoss(0)) GTEST_SKIP() << "nftables missing: make faults installs it";
    kestrune_test::ServerProcess server({}, 0, "10.77.0.2", {"ip", "netns", "exec", "kfault"});
    ASSERT_TRUE(server.running());
    ASSERT_TRUE(ns.setLoss(10));
    // netem where the kernel has it, else the relay holds the server's packets.
    const bool netem = ns.setDelay(100);
    kestrune_test::DelayRelay relay("10.77.0.2", server.port(), "10.77.0.1", 4, netem ? 0 : 100);
    Folder folder;
    const char* names[4] = {"Asha", "Ravi", "Mira", "Tom"};
    const int cars[4] = {18, 16, 13, 8};
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < 4; ++i) {
        RoomServer rooms;
        rooms.server = relay.address(i);
        players.push_back(std::make_unique<Player>(folder.path, names[i], cars[i], rooms));
    }
    // Real time: the poses are measured against the clock they travel by.
    Player& host = *players[0];
    host.play({"online_record.txt", "online_host.txt", "online_race_end.txt"},
              {"POSES=" + host.poses().string(), "PLAYERS=4", "LINGER=20"}, 1, 1);
    std::string id;
    ASSERT_TRUE(host.waitFor(R"(text: (\d{6})\n)", 60, &id)) << host.output();
    for (int i = 1; i < 4; ++i)
        players[static_cast<std::size_t>(i)]->play({"online_record.txt", "online_guest.txt", "online_race_end.txt"},
                                                   {"POSES=" + players[static_cast<std::size_t>(i)]->poses().string(),
                                                    "ROOM=" + id, "LINGER=0"},
                                                   10 + i, 1);
    for (auto& p : players) EXPECT_EQ(p->finish(400), 0) << p->output();

    const std::vector<std::string> board = host.lastBoard();
    ASSERT_EQ(board.size(), 4u) << host.output();
    for (auto& p : players) EXPECT_EQ(p->lastBoard(), board) << p->output();

    std::vector<Player*> all;
    for (auto& p : players) all.push_back(p.get());
    const Logs logs = readLogs(all);
    std::vector<double> errors, ages;
    double worstJump = 0.0;
    std::size_t measured = 0, outside = 0;
    for (const auto& seen : logs.shown) {
        std::map<std::uint32_t, const ShownSample*> last;
        for (const ShownSample& s : seen) {
            const auto own = logs.own.find(s.view);
            if (own == logs.own.end()) continue;
            glm::vec3 there;
            if (!ownerAt(own->second, s.standsFor, there)) {
                ++outside;
                continue;
            }
            ++measured;
            errors.push_back(glm::distance(s.p, there));
            ages.push_back(static_cast<double>(s.now - s.standsFor) / 1000.0);
            // A jump: the shown car moves further from one frame to the next than its owner moved over the
            // moments those two frames stand for.
            if (const ShownSample* before = last[s.view]) {
                glm::vec3 from, to;
                if (ownerAt(own->second, before->standsFor, from) && ownerAt(own->second, s.standsFor, to))
                    worstJump = std::max(worstJump, static_cast<double>(glm::distance(before->p, s.p) -
                                                                         glm::distance(from, to)));
            }
            last[s.view] = &s;
        }
    }
    ASSERT_GT(measured, 1000u) << "the shown cars were measured";
    const double p50 = percentile(errors, 0.5), p99 = percentile(errors, 0.99), worst = percentile(errors, 1.0);
    const double ageP99 = percentile(ages, 0.99), ageWorst = percentile(ages, 1.0);
    std::printf("fault: 4 players, 10%% loss each way, 100 ms delay from the server: the race finished on every "
                "client, the same board (%s, %s, %s, %s)\n",
                board[0].c_str(), board[1].c_str(), board[2].c_str(), board[3].c_str());
    std::printf("fault: shown cars against their owners (%zu samples, %zu outside the owners' logs): distance p50 "
                "%.3f m, p99 %.3f m, max %.3f m; age of the moment shown p99 %.0f ms, max %.0f ms; worst jump "
                "%.3f m beyond the owner's own movement\n",
                measured, outside, p50, p99, worst, ageP99, ageWorst, worstJump);
    EXPECT_LT(p99, 0.5) << "shown cars stay within half a metre of their owner's pose";
    EXPECT_LE(ageP99, 250.0) << "of a moment at most 250 ms old";
    EXPECT_LT(worstJump, 0.5) << "and never jump";
    ns.setDelay(0);
    ns.setLoss(0);
}
