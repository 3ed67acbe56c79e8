// ReachabilityProbe: one connection attempt at a time, its answer taken on the main thread.
#include "engine/web/reachability_probe.hpp"

#include "engine/core/log.hpp"
#include "engine/web/web_client.hpp"

namespace engine {

// Turns single connection attempts into a standing answer: update() takes a finished attempt and
// passes it to settle(), which stores and logs the state only when it changes, then starts the
// next attempt once its time has come.
ReachabilityProbe::ReachabilityProbe(WebClient& client, Log& log, ReachabilitySettings settings)
    : client(client), log(log), config(std::move(settings)) {
    if (config.host.empty())
        log.warning("network: no probe address is set; the network counts as unreachable");
}

void ReachabilityProbe::update(double nowSeconds) {
    if (config.host.empty()) return;
    if (running.valid()) {
        if (!running.done()) return; // a slow probe delays the next one rather than piling up
        ++finished;
        settle(running.ok(), running.errorText());
        // Without the reset the same answer would be counted again next frame.
        running = HttpRequest();
    }
    if (nowSeconds < nextStart) return;
    // Counted from the start: at an interval of 5, a probe begun at 10 is followed at 15, or at 17
    // if it ran until then.
    nextStart = nowSeconds + static_cast<double>(config.intervalSeconds);
    running = client.connect(config.host, config.port, static_cast<int>(config.timeoutSeconds * 1000.0f));
}

void ReachabilityProbe::settle(bool up, const std::string& why) {
    const NetworkReach next = up ? NetworkReach::ViaLocalNetwork : NetworkReach::NotReachable;
    if (told && next == state) return;
    told = true;
    state = next;
    const std::string where = config.host + ":" + std::to_string(config.port);
    if (up)
        log.info("network: reachable (" + where + ")");
    else
        log.warning("network: not reachable (" + where + ": " + why + ")");
}

} // namespace engine
