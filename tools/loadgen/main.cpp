// kestrune-loadgen: rooms of four clients against kestrune-server; per point, whether everything
// arrived with p99 under 50 ms, and the server's CPU per 1,000 relayed messages per second.
#include <CLI/CLI.hpp>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tools/loadgen/load_run.hpp"
#include "tools/loadgen/server_child.hpp"

using namespace kestrune::loadgen;

namespace {

// An empty item is skipped, so "50,,100" gives {50, 100}. The order is kept, and main runs its
// load points in that order. std::stoi throws on an item that does not begin with a number.
std::vector<int> parseList(const std::string& s) {
    std::vector<int> r;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) r.push_back(std::stoi(item));
    return r;
}

// The first three fields are the averages over 1, 5 and 15 minutes. If the file cannot be read the
// strings stay empty and only the two blanks come back.
std::string loadAverage() {
    std::ifstream f("/proc/loadavg");
    std::string a, b, c;
    f >> a >> b >> c;
    return a + " " + b + " " + c;
}

// Lets the default server binary be found beside this one, whatever the working directory. Falls
// back to "." when the link cannot be read.
std::string selfDir() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    // readlink writes no terminating zero, so the length has to come from n.
    std::string p(buf, static_cast<std::size_t>(n));
    return p.substr(0, p.rfind('/'));
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"kestrune-loadgen: load on kestrune-server, on loopback only"};
    LoadSettings s;
    std::string roomList = "100";
    std::string serverBin = selfDir() + "/kestrune-server";
    int serverCore = 0;
    int serverPid = -1;
    std::string external;
    std::vector<std::string> serverArgs;
    int maxRooms = 2000;
    app.add_option("--rooms", roomList, "comma-separated numbers of rooms, one load point each");
    app.add_option("--seconds", s.measureSeconds, "seconds measured per point")->capture_default_str();
    app.add_option("--threads", s.threads, "client threads, each busy-polling")->capture_default_str();
    app.add_option("--first-core", s.firstCore, "core of the first client thread (-1: no pinning)")->capture_default_str();
    app.add_option("--server-core", serverCore, "core the started server is pinned to (-1: none)")->capture_default_str();
    app.add_option("--server-bin", serverBin, "the kestrune-server to start for each point");
    app.add_option("--max-rooms", maxRooms, "--max-rooms of the started server")->capture_default_str();
    app.add_option("--server-arg", serverArgs, "a further argument for the started server (repeatable)");
    app.add_option("--port", s.port, "port of the started server")->capture_default_str();
    app.add_option("--external", external, "host:port of a running server instead of starting one (loopback only)");
    app.add_option("--server-pid", serverPid, "process id of the running server, for its CPU");
    int niceness = 0;
    app.add_option("--nice", niceness,
                   "scheduling niceness of the load and the started server (below 0 needs root): on a shared "
                   "machine, so that neighbours' jobs do not take the measured cores")
        ->capture_default_str();
    // Returns from main here on bad arguments and on --help; past this line the variables hold
    // either their defaults or the parsed values.
    CLI11_PARSE(app, argc, argv);
    // Before any thread or child exists, so that all of them inherit it.
    if (niceness != 0 && setpriority(PRIO_PROCESS, 0, niceness) != 0) {
        std::fprintf(stderr, "cannot set niceness %d (%s): measuring at the default\n", niceness, std::strerror(errno));
        // A refused niceness does not end the run; zeroing it makes the machine line below report
        // 0 instead of the value asked for.
        niceness = 0;
    }
    if (!external.empty()) {
        auto colon = external.rfind(':');
        s.host = external.substr(0, colon);
        s.port = static_cast<std::uint16_t>(std::stoi(external.substr(colon + 1)));
        // A prefix test on the text, with no name lookup: "localhost" is refused too.
        if (s.host.rfind("127.", 0) != 0) {
            std::fprintf(stderr, "the load goes to loopback addresses only\n");
            return 2;
        }
    }

    std::printf("# machine: %ld cores, load average %s; server pinned to core %d, %d client threads from core %d, "
                "niceness %d\n",
                sysconf(_SC_NPROCESSORS_ONLN), loadAverage().c_str(), serverCore, s.threads, s.firstCore, niceness);
    // One missed point does not stop the later ones; it only turns the exit code into 3.
    bool allHeld = true;
    for (int rooms : parseList(roomList)) {
        s.rooms = rooms;
        // Lives for one pass of the loop: its destructor terminates the server and waits for it,
        // on the early returns too, so the next point starts a fresh process on the same port.
        std::unique_ptr<ServerChild> child;
        int pid = serverPid;
        if (external.empty()) {
            // Four peers per room plus 100 spare, but at least 8000: 100 rooms need 500 and get
            // 8000, 2000 rooms get 8100.
            std::vector<std::string> args = {"--max-rooms", std::to_string(maxRooms), "--max-peers",
                                             std::to_string(std::max(8000, rooms * 4 + 100))};
            args.insert(args.end(), serverArgs.begin(), serverArgs.end());
            child = std::make_unique<ServerChild>(serverBin, s.port, serverCore, args);
            // False when the fork failed or the process had already exited when the constructor
            // checked, as it does after a failed exec.
            if (!child->running()) {
                std::fprintf(stderr, "cannot start %s\n", serverBin.c_str());
                return 1;
            }
            pid = child->processId();
        }
        LoadResult r;
        std::string error;
        // -1 marks a reading that was not taken; the CPU figures are then left out of the line.
        double cpuOpen = -1, cpuClose = -1;
        if (!runLoad(s, r, error, [&] { cpuOpen = pid > 0 ? cpuSeconds(pid) : -1; },
                     [&] { cpuClose = pid > 0 ? cpuSeconds(pid) : -1; })) {
            std::fprintf(stderr, "load failed: %s\n", error.c_str());
            return 1;
        }
        double relayedPerS = static_cast<double>(r.received) / r.seconds;
        // With nothing expected the loss counts as total, which also avoids dividing by zero.
        double loss = r.expected ? 1.0 - static_cast<double>(r.received) / static_cast<double>(r.expected) : 1.0;
        double p99 = r.latency.quantileMs(0.99);
        // Strict on purpose of the word: every room filled, not one pose missing, and a p99 of
        // exactly 50 ms already fails.
        bool held = r.roomsReady == rooms && r.received == r.expected && r.expected > 0 && p99 < 50.0;
        allHeld = allHeld && held;
        std::printf("rooms=%d ready=%d refused=%d clients_lost=%d relayed_per_s=%.0f loss=%.4f%% p50_ms=%.2f "
                    "p99_ms=%.2f max_ms=%.1f",
                    rooms, r.roomsReady, r.roomsRefused, r.clientsLost, relayedPerS, loss * 100.0,
                    r.latency.quantileMs(0.5), p99, r.latency.maxMs());
        if (cpuOpen >= 0 && cpuClose >= 0) {
            // For example, 5 CPU seconds over a 10 s window is 0.5 of a core; at 24,000 messages
            // per second that prints 50%, 2.083% per 1,000 messages and 20.83 us per message.
            double core = (cpuClose - cpuOpen) / r.seconds; // fraction of one core
            std::printf(" server_cpu=%.0f%% cpu_pct_per_1k_msgs=%.3f cpu_us_per_msg=%.2f", core * 100.0,
                        relayedPerS > 0 ? core * 100.0 / (relayedPerS / 1000.0) : 0.0,
                        relayedPerS > 0 ? core * 1e6 / relayedPerS : 0.0);
        }
        std::printf(" held=%s\n", held ? "yes" : "no");
        // Puts each point's line out before the next one starts, even when stdout is a pipe or a
        // file.
        std::fflush(stdout);
    }
    return allHeld ? 0 : 3;
}
