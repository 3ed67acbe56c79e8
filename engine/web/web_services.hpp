// WebServices: the web client, the reachability probe, the browser and the share sheet of one run.
#pragma once

#include "engine/core/runtime.hpp"
#include "engine/web/browser.hpp"
#include "engine/web/reachability_probe.hpp"
#include "engine/web/share_sheet.hpp"
#include "engine/web/web_client.hpp"

namespace engine {

// Register it with the application's systems; it provides WebClient, NetworkStatus, Browser and
// ShareSheet as runtime services and withdraws them when it goes. Its frame step polls the probe.
// Headless, the frame step first waits for every request in flight: a headless frame takes no real time,
// so an answer then arrives on the frame after its request in every run, and the same seed plays the
// same game whatever the network's speed.
class WebServices : public FrameSystem {
public:
    WebServices(Runtime& runtime, ReachabilitySettings probe, bool headless);
    ~WebServices() override;
    WebServices(const WebServices&) = delete;
    WebServices& operator=(const WebServices&) = delete;

    void beginFrame(Runtime& runtime) override;

    WebClient& client() { return web; }
    ReachabilityProbe& network() { return probe; }
    Browser& browser() { return links; }
    ShareSheet& shareSheet() { return sharing; }

private:
    Runtime& rt;
    bool headless;
    WebClient web; // first in, last out: the probe's request refers to it
    ReachabilityProbe probe;
    Browser links;
    ShareSheet sharing;
};

} // namespace engine
