// One load point: rooms of four ENet clients, each sending a 48-byte pose at 20 Hz that the server
// relays to the other three, measured for latency and loss.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/loadgen/latency_histogram.hpp"

namespace kestrune::loadgen {

struct LoadSettings {
    std::string host = "127.0.0.1";
    std::uint16_t port = 7777;
    int rooms = 100;              // rooms of four clients
    int threads = 8;              // client threads, each busy-polling its own sockets (the load sends as many datagrams as the server)
    int firstCore = 1;            // threads are pinned from this core on; -1: not pinned
    int peersPerSocket = 32;      // clients sharing one ENet socket
    double sendHz = 20.0;         // poses per second per client
    double setupSeconds = 30.0;   // time all rooms may take to fill
    double warmupSeconds = 2.0;   // sending before the measurement starts
    double measureSeconds = 10.0; // the measured window
    double drainSeconds = 1.0;    // waiting for the window's last poses
};

struct LoadResult {
    int roomsReady = 0;
    int roomsRefused = 0; // "full" answers
    int clientsLost = 0;  // links that dropped during the run
    std::uint64_t sent = 0;     // poses sent in the window
    std::uint64_t expected = 0; // sent times three
    std::uint64_t received = 0; // of those, received
    double seconds = 0.0;       // length of the window
    LatencyHistogram latency;
};

// Runs the load against a server that is already listening; false with a reason if set-up failed.
// The hooks run on the calling thread as the measured window opens and closes (to read the server's CPU).
bool runLoad(const LoadSettings& settings, LoadResult& result, std::string& error,
             const std::function<void()>& windowOpens = {}, const std::function<void()>& windowCloses = {});

} // namespace kestrune::loadgen
