// kestrune-server: the room server of the online mode, from the command line.
#include <CLI/CLI.hpp>
#include <spdlog/spdlog.h>

#include "server/health.hpp"
#include "server/server_loop.hpp"

// Turns the command line into server settings, then either queries a running server's health or
// runs a server itself. Options write straight into the settings, except the few that need
// converting after the parse. The health query returns before logging is set up, so it prints a
// single plain line.
int main(int argc, char** argv) {
    using namespace kestrune::server;
    ServerSettings s;
    CLI::App app{"kestrune-server: rooms for Kestrune's online races"};
    std::string masterOnly;
    bool healthQuery = false;
    // Held in seconds for the command line and taken from the default in milliseconds, so the help
    // shows the real default.
    double ttlSeconds = s.rooms.playerTtlMs / 1000.0;
    app.add_option("--port", s.net.port, "UDP port to listen on")->capture_default_str();
    app.add_option("--bind", s.net.bind, "IPv4 address to listen on")->capture_default_str();
    app.add_option("--max-rooms", s.rooms.maxRooms, "rooms held at most; past it new rooms are refused")
        ->capture_default_str();
    app.add_option("--max-peers", s.net.maxPeers, "connected clients at most")->capture_default_str();
    app.add_option("--player-ttl", ttlSeconds, "seconds a dropped player's seat is kept")->capture_default_str();
    app.add_option("--batch-delay", s.rooms.poseBatchDelayMs, "ms a pose may wait to share a packet")
        ->capture_default_str();
    app.add_option("--master-only", masterOnly, "comma-separated remote calls only the master client may send");
    app.add_option("--health-port", s.healthPort, "TCP port for GET /healthz (0: none)")->capture_default_str();
    app.add_option("--health-interval", s.healthIntervalS, "seconds between health lines in the log (0: none)")
        ->capture_default_str();
    app.add_flag("--health", healthQuery, "print the health line of the server on --health-port, then exit");
    app.add_option("--redis", s.redis, "host:port of the shared room directory (empty: this server alone)");
    app.add_option("--public-address", s.publicAddress, "host:port clients are sent to for this server's rooms");
    app.add_option("--directory-ttl", s.directoryTtlMs, "ms a room's directory entry outlives its server")
        ->capture_default_str();
    // On bad arguments or a help request this macro returns from main.
    CLI11_PARSE(app, argc, argv);
    // Back to milliseconds: 2.5 becomes 2500.
    s.rooms.playerTtlMs = static_cast<std::uint32_t>(ttlSeconds * 1000.0);
    if (!masterOnly.empty()) {
        // A given list replaces the default methods; without the option they stay.
        s.rooms.masterOnlyMethods.clear();
        std::size_t start = 0;
        // Empty items are skipped: "a,,b" gives "a" at 0, nothing at 2 and "b" at 3, after which
        // start is 5, past the size of 4, and the loop ends.
        while (start <= masterOnly.size()) {
            std::size_t comma = masterOnly.find(',', start);
            if (comma == std::string::npos) comma = masterOnly.size();
            if (comma > start) s.rooms.masterOnlyMethods.push_back(masterOnly.substr(start, comma - start));
            start = comma + 1;
        }
    }
    if (healthQuery) {
        std::string line;
        // A server bound to every address is asked through loopback.
        std::string host = s.net.bind == "0.0.0.0" ? "127.0.0.1" : s.net.bind;
        bool ok = s.healthPort != 0 && queryHealth(host, s.healthPort, line);
        if (s.healthPort == 0) line = "--health needs the server's --health-port";
        std::puts(line.c_str());
        // The exit code lets a supervisor judge health without reading the text.
        return ok ? 0 : 1;
    }
    spdlog::set_pattern("[%Y-%m-%d %H:%M:%S.%e] %v");
    // Each line is flushed as it is logged, so a piped log does not lag behind.
    spdlog::flush_on(spdlog::level::info);
    return runServer(s);
}
