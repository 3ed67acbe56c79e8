// ReachabilityProbe: network reachability from a real connection attempt, repeated every few seconds.
#pragma once

#include <string>

#include "engine/web/http_request.hpp"
#include "engine/web/network_status.hpp"

namespace engine {

class Log;
class WebClient;

struct ReachabilitySettings {
    std::string host;             // probed host name or address; empty: the network never counts as reachable
    int port = 443;               // TCP port on that host
    float timeoutSeconds = 3.0f;  // seconds one probe may take before it counts as a failure
    float intervalSeconds = 5.0f; // seconds from the start of one probe to the start of the next
};

// Not reachable until the first probe has answered. Each finished probe decides the state until the
// next one finishes; a change is logged once. The probes run on the web client's thread.
class ReachabilityProbe : public NetworkStatus {
public:
    ReachabilityProbe(WebClient& client, Log& log, ReachabilitySettings settings);

    // Once a frame, with the loop's unscaled time in seconds: takes a finished probe's answer and starts
    // the next probe when it is due. Never waits.
    void update(double nowSeconds);

    NetworkReach reachability() const override { return state; }
    const ReachabilitySettings& settings() const { return config; }
    bool probing() const { return running.valid() && !running.done(); }
    int probesFinished() const { return finished; }

private:
    void settle(bool up, const std::string& why);

    WebClient& client;
    Log& log;
    ReachabilitySettings config;
    HttpRequest running;
    double nextStart = 0.0; // unscaled seconds
    int finished = 0;
    NetworkReach state = NetworkReach::NotReachable;
    bool told = false; // the first answer is logged whichever it is
};

} // namespace engine
