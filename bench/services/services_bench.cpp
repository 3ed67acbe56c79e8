// Per-frame cost of the web and ad services, and how long a loopback GET takes from start to done.
#include <benchmark/benchmark.h>

#include <thread>

#include "bench/common/alloc_counter.hpp"
#include "bench/common/house_ads_rig.hpp"
#include "engine/ads/house_ads.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/web/reachability_probe.hpp"
#include "engine/web/web_client.hpp"
#include "tests/engine/web/loopback_http_server.hpp"

using namespace engine;

namespace {

// A frame of the house ads while a card counts down, with the game's every-frame calls.
void houseAdsFrame(benchmark::State& state) {
    HouseAdTiming timing;
    timing.videoSeconds = 1e9f; // the card never ends during the run
    bench::HouseAdsRig rig(timing);
    HouseAds& ads = rig.ads;
    for (const char* p : {"video", "rewardedVideo", "ClaimAd", "ClaimAdSingleGame"})
        ads.videoAds().addPlacement(p, CardKind::Rewarded);
    ads.videoAds().initialize("bench", false);
    for (int i = 0; i < 200; ++i) rig.frame();
    ads.videoAds().show("rewardedVideo");
    for (int i = 0; i < 10; ++i) rig.frame(), rig.ui.buildDrawList(); // the card's first draw sizes its lists
    const long long before = bench::allocations.load();
    for (auto _ : state) {
        ads.videoAds().initialize("bench", false);
        benchmark::DoNotOptimize(ads.videoAds().isReady("ClaimAdSingleGame"));
        rig.frame();
        rig.ui.buildDrawList();
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(houseAdsFrame);

// The probe's frame step while its probe is out (a stalled connect), and polling a request.
void probeUpdate(benchmark::State& state) {
    webtest::LoopbackListener full(0);
    int filler = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(full.port()));
    ::connect(filler, reinterpret_cast<sockaddr*>(&a), sizeof a);
    Log log;
    WebClient client;
    ReachabilityProbe probe(client, log, {"127.0.0.1", full.port(), 60.0f, 5.0f});
    probe.update(0.0);
    double now = 0.0;
    const long long before = bench::allocations.load();
    for (auto _ : state) {
        now += 1e-6; // stays inside one interval
        probe.update(now);
        benchmark::DoNotOptimize(probe.reachable());
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations()));
    ::close(filler);
}
BENCHMARK(probeUpdate);

// Start to done for a small body from a server on this machine: the hand-off to the worker and back.
void loopbackGet(benchmark::State& state) {
    webtest::LoopbackHttpServer server([](const std::string&) { return webtest::answer(200, "1.4.2\n"); });
    WebClient client;
    const std::string url = server.url("/version.txt");
    for (auto _ : state) {
        HttpRequest r = client.get(url, 5000, 1024);
        while (!r.done()) std::this_thread::yield();
        if (!r.ok()) state.SkipWithError(r.errorText().c_str());
    }
}
BENCHMARK(loopbackGet)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
