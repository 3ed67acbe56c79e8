// Four copies of the game race one room through a server whose namespaced link loses 10 % of its packets
// each way, with what the server sends held 100 ms on the way: the race finishes with the same board
// everywhere, and each car another client shows stays near where its owner had it at the moment the shown
// pose stands for.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// The moments an owner put its car elsewhere (back on the road): more than 3 m between two of its frames.
std::vector<std::int64_t> putsElsewhere(const std::vector<OwnSample>& s) {
    std::vector<std::int64_t> at;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (glm::distance(s[i].p, s[i - 1].p) > 3.0f) at.push_back(s[i].t);
    return at;
}

bool near(const std::vector<std::int64_t>& moments, std::int64_t t, std::int64_t withinUs) {
    return std::any_of(moments.begin(), moments.end(), [&](std::int64_t m) { return std::abs(m - t) <= withinUs; });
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
    kestrune_test::ServerProcess server({}, 0, ns.address(), ns.prefix());
    ASSERT_TRUE(server.running());
    ASSERT_TRUE(ns.setLoss(10));
    // netem where the kernel has it, else the relay holds the server's packets.
    const bool netem = ns.setDelay(100);
    kestrune_test::DelayRelay relay(ns.address(), server.port(), ns.hostAddress(), 4, netem ? 0 : 100);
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
    if (HasFailure())
        for (const std::string& line : server.logLines()) std::printf("server: %s\n", line.c_str());

    const std::vector<std::string> board = host.lastBoard();
    ASSERT_EQ(board.size(), 4u) << host.output();
    for (auto& p : players) EXPECT_EQ(p->lastBoard(), board) << p->output();

    std::vector<Player*> all;
    for (auto& p : players) all.push_back(p.get());
    // KESTRUNE_FAULT_LOGS=DIR keeps the four pose logs there, for a closer look.
    if (const char* keep = std::getenv("KESTRUNE_FAULT_LOGS"))
        for (std::size_t i = 0; i < players.size(); ++i)
            fs::copy_file(players[i]->poses(), fs::path(keep) / ("poses_" + std::to_string(i) + ".txt"),
                          fs::copy_options::overwrite_existing);
    const Logs logs = readLogs(all);
    // A shown pose stands for a moment at most 250 ms old while news comes in; a client whose link is down
    // (it gets back into its room by itself) shows the others where they were last, and is shown so: those
    // stretches are counted apart, and the distances are those of the fresh poses.
    constexpr double kFreshMs = 250.0;
    std::vector<double> errors, moving, ages;
    double worstJump = 0.0, longestStaleS = 0.0;
    std::size_t measured = 0, outside = 0, aroundPuts = 0, puts = 0, stale = 0, staleStretches = 0, slightlyOld = 0;
    std::map<std::uint32_t, std::vector<std::int64_t>> put;
    for (const auto& [view, samples] : logs.own) puts += (put[view] = putsElsewhere(samples)).size();
    for (const auto& seen : logs.shown) {
        std::map<std::uint32_t, const ShownSample*> last;
        std::map<std::uint32_t, std::int64_t> staleSince; // per view: the frame a stale stretch began, or -1
        for (const ShownSample& s : seen) {
            const auto own = logs.own.find(s.view);
            if (own == logs.own.end()) continue;
            // A car its owner put elsewhere jumps here too, a pose later at most: not counted.
            if (near(put[s.view], s.standsFor, 150000)) {
                ++aroundPuts;
                last[s.view] = nullptr;
                continue;
            }
            const double age = static_cast<double>(s.now - s.standsFor) / 1000.0;
            ages.push_back(age);
            auto since = staleSince.try_emplace(s.view, -1).first;
            if (age > kFreshMs) {
                ++stale;
                if (age < 1000.0) ++slightlyOld;
                if (since->second < 0) {
                    since->second = s.now;
                    ++staleStretches;
                }
                longestStaleS = std::max(longestStaleS, static_cast<double>(s.now - since->second) / 1e6);
                last[s.view] = nullptr;
                continue;
            }
            since->second = -1;
            glm::vec3 there;
            if (!ownerAt(own->second, s.standsFor, there)) {
                ++outside;
                continue;
            }
            ++measured;
            errors.push_back(glm::distance(s.p, there));
            // Standing cars (the grid, the countdown) would flatter the figures: these are the driving ones.
            glm::vec3 soon;
            if (ownerAt(own->second, s.standsFor + 50000, soon) && glm::distance(there, soon) > 0.25f)
                moving.push_back(errors.back());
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
    const double ageP50 = percentile(ages, 0.5), ageP99 = percentile(ages, 0.99);
    const auto over = std::count_if(errors.begin(), errors.end(), [](double e) { return e >= 0.5; });
    const double staleShare = static_cast<double>(stale) / static_cast<double>(ages.size());
    std::printf("fault: 4 players, 10%% loss each way, 100 ms delay from the server: the race finished on every "
                "client, the same board (%s, %s, %s, %s)\n",
                board[0].c_str(), board[1].c_str(), board[2].c_str(), board[3].c_str());
    for (const std::string& line : server.logLines())
        if (line.find("inactive") != std::string::npos || line.find("returned") != std::string::npos)
            std::printf("fault: server: %s\n", line.c_str());
    std::printf("fault: %zu times a car was put back on the road, %zu samples within 150 ms of it left out\n", puts,
                aroundPuts);
    std::printf("fault: age of the moment shown p50 %.0f ms, p99 %.0f ms; %.2f %% of the samples older than 250 ms "
                "(%zu of them under 1 s), in %zu stretches, the longest %.1f s\n",
                ageP50, ageP99, 100.0 * staleShare, slightlyOld, staleStretches, longestStaleS);
    std::printf("fault: fresh shown cars against their owners (%zu samples, %zu outside the owners' logs): distance "
                "p50 %.3f m, p99 %.3f m, p99.9 %.3f m, max %.3f m, %.2f %% at 0.5 m or more; driving only (%zu): p50 "
                "%.3f m, p99 %.3f m; worst jump %.3f m beyond the owner's own movement\n",
                measured, outside, p50, p99, percentile(errors, 0.999), worst,
                100.0 * static_cast<double>(over) / static_cast<double>(errors.size()), moving.size(),
                percentile(moving, 0.5), percentile(moving, 0.99), worstJump);
    EXPECT_LT(p99, 0.5) << "shown cars stay within half a metre of their owner's pose";
    EXPECT_LT(percentile(moving, 0.99), 0.5) << "driving too";
    EXPECT_LT(staleShare, 0.2) << "of a moment at most 250 ms old, but while a link is down";
    EXPECT_LT(worstJump, 0.5) << "and never jump";
    ns.setDelay(0);
    ns.setLoss(0);
}
