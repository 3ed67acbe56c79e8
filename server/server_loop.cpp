// The single-threaded loop: sockets, the room logic's tick, the directory, health and signals.
#include "server/server_loop.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <spdlog/spdlog.h>

#include "server/health.hpp"
#include "server/host/room_host.hpp"
#include "server/redis_directory.hpp"

namespace kestrune::server {

using namespace engine::net;

namespace {

std::int64_t nowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Signals arrive as a descriptor the loop polls: no handler, nothing shared with one.
int blockStopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigprocmask(SIG_BLOCK, &set, nullptr);
    return signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
}

bool splitAddress(const std::string& a, std::string& host, std::uint16_t& port) {
    auto colon = a.rfind(':');
    if (colon == std::string::npos) return false;
    host = a.substr(0, colon);
    try {
        int p = std::stoi(a.substr(colon + 1));
        if (p <= 0 || p > 65535) return false;
        port = static_cast<std::uint16_t>(p);
    } catch (...) {
        return false;
    }
    return !host.empty();
}

// The share of the last half second that this process spent on the CPU.
class CoreUse {
public:
    double busy(std::int64_t nowMs) {
        if (nowMs - windowStartMs >= 500) {
            double cpu = cpuMs();
            if (windowStartMs > 0) share = (cpu - windowCpuMs) / static_cast<double>(nowMs - windowStartMs);
            windowStartMs = nowMs;
            windowCpuMs = cpu;
        }
        return share;
    }

private:
    static double cpuMs() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
    }
    std::int64_t windowStartMs = 0;
    double windowCpuMs = 0.0;
    double share = 0.0;
};

} // namespace

int runServer(const ServerSettings& settings) {
    int stopFd = blockStopSignals();
    RoomHost host(settings.net);
    std::string error;
    if (!host.open(error)) {
        spdlog::error("{}", error);
        return 1;
    }
    std::string self = settings.publicAddress;
    if (self.empty())
        self = (settings.net.bind == "0.0.0.0" ? std::string("127.0.0.1") : settings.net.bind) + ":" +
               std::to_string(host.port());

    std::unique_ptr<RoomDirectory> directory;
    if (settings.redis.empty()) {
        directory = std::make_unique<LocalDirectory>(self);
    } else {
        RedisDirectorySettings rs;
        if (!splitAddress(settings.redis, rs.host, rs.port)) {
            spdlog::error("--redis wants host:port, not \"{}\"", settings.redis);
            return 1;
        }
        rs.self = self;
        rs.ttlMs = settings.directoryTtlMs;
        auto redis = std::make_unique<RedisDirectory>(rs);
        if (!redis->connect(error)) {
            spdlog::error("{}", error);
            return 1;
        }
        directory = std::move(redis);
    }

    Health health;
    if (!health.listen(settings.net.bind, settings.healthPort, error)) {
        spdlog::error("{}", error);
        return 1;
    }
    host.serve(settings.rooms, *directory, [](std::string_view line) { spdlog::info("{}", line); });
    RoomService& rooms = *host.rooms();
    spdlog::info("kestrune-server listening on {}:{} as {} (protocol {}, max rooms {}, directory {})",
                 settings.net.bind, host.port(), self, protocolVersion, settings.rooms.maxRooms,
                 settings.redis.empty() ? std::string("in-process") : "redis " + settings.redis);

    std::vector<pollfd> fds;
    for (int fd : host.net().descriptors()) fds.push_back({fd, POLLIN, 0});
    fds.push_back({stopFd, POLLIN, 0});
    if (health.descriptor() >= 0) fds.push_back({health.descriptor(), POLLIN, 0});
    std::int64_t nextHealthLog = nowMs() + settings.healthIntervalS * 1000;
    bool stopping = false;
    std::uint64_t receivedBefore = 0;
    double passAverageMs = 0.0;
    std::int64_t crowdedUntilMs = 0;
    CoreUse core;
    while (!stopping) {
        std::int64_t now = nowMs();
        host.pass(now);
        health.update(rooms.stats(), now);
        health.serve();
        if (settings.healthIntervalS > 0 && now >= nextHealthLog) {
            nextHealthLog = now + settings.healthIntervalS * 1000;
            spdlog::info("health {}", health.line());
        }
        // Every pass scans every peer slot of every socket (ENet's way), so passes are paced: while
        // traffic flows, one every few milliseconds takes in all that arrived meanwhile; when idle,
        // the loop sleeps until a datagram, a signal or the next pose batch wakes it.
        bool busy = rooms.stats().received != receivedBefore;
        receivedBefore = rooms.stats().received;
        std::int64_t spent = nowMs() - now;
        // Passes that take several times their pacing mean a backlog that only grows: the rooms shed
        // packets and refuse newcomers until the passes have been short for a while (a few seconds, so
        // that shedding and not shedding do not take turns).
        // Long passes alone may be a neighbour's doing (the core taken away, not too much work): only
        // passes that are long while the loop keeps its core busy count.
        passAverageMs += (static_cast<double>(spent) - passAverageMs) * 0.05;
        double heavy = rooms.crowded() ? 2.0 : 4.0;
        if (passAverageMs > heavy * settings.passMs && core.busy(now) > 0.9) crowdedUntilMs = now + 2000;
        rooms.setCrowded(now < crowdedUntilMs);
        if (busy) {
            if (spent < settings.passMs) usleep(static_cast<useconds_t>((settings.passMs - spent) * 1000));
        } else {
            poll(fds.data(), fds.size(), static_cast<int>(rooms.msUntilDue(nowMs(), settings.idleWaitMs)));
        }
        signalfd_siginfo si;
        if (stopFd >= 0 && read(stopFd, &si, sizeof si) == sizeof si) {
            spdlog::info("signal {}: closing", si.ssi_signo == SIGINT ? "SIGINT" : "SIGTERM");
            stopping = true;
        }
    }
    host.close(500);
    spdlog::info("kestrune-server stopped: {} rooms, {} peers at the end", rooms.stats().rooms, rooms.stats().peers);
    if (stopFd >= 0) close(stopFd);
    return 0;
}

} // namespace kestrune::server
