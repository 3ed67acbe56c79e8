// WebServices: making the web services, offering them to the runtime, and polling the probe.
#include "engine/web/web_services.hpp"

namespace engine {

WebServices::WebServices(Runtime& runtime, ReachabilitySettings probeSettings, bool headless)
    : rt(runtime), headless(headless), probe(web, runtime.log(), std::move(probeSettings)),
      links(runtime.log(), headless), sharing(runtime.log(), headless) {
    rt.provide<WebClient>(&web);
    rt.provide<NetworkStatus>(&probe);
    rt.provide<Browser>(&links);
    rt.provide<ShareSheet>(&sharing);
}

WebServices::~WebServices() {
    rt.provide<WebClient>(nullptr);
    rt.provide<NetworkStatus>(nullptr);
    rt.provide<Browser>(nullptr);
    rt.provide<ShareSheet>(nullptr);
}

void WebServices::beginFrame(Runtime& runtime) {
    if (headless) web.waitIdle();
    probe.update(runtime.time().unscaledTime);
}

} // namespace engine
