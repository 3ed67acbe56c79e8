// The ad manager's every-frame initialise of the video-ad service, once the service is running: its cost
// and its allocations, against the house ads.
#include <benchmark/benchmark.h>

#include "bench/common/alloc_counter.hpp"
#include "engine/ads/house_ads.hpp"
#include "engine/app/settings.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/web/network_status.hpp"
#include "game/ads/AdManager.hpp"
#include "game/shared/setting_keys.hpp"

using namespace engine;

namespace {

struct Online : NetworkStatus {
    NetworkReach reachability() const override { return NetworkReach::ViaLocalNetwork; }
};

void adManagerInitialise(benchmark::State& state) {
    Runtime rt;
    Screen screen{1920, 1080, 1.0f};
    Input input;
    UiSystem ui{rt};
    Online network;
    Settings settings;
    settings.set(game::settings::videoAdsGameId, "kestrune-house-with-a-long-enough-id");
    HouseAds ads(rt, network, HouseAdTiming{});
    rt.provide<Screen>(&screen);
    rt.provide<Input>(&input);
    rt.provide<Settings>(&settings);
    rt.addFrameSystem(input);
    rt.addFrameSystem(ui);
    rt.addFrameSystem(ads);
    game::AdManager* manager = nullptr;
    rt.sceneList().add(0, "Bench", [&manager](Scene& s) {
        manager = &s.createObject("AdManager").addComponent<game::AdManager>();
    });
    rt.loadSceneImmediately(0);
    rt.frame(1.0f / 60.0f); // the first initialise
    const long long before = bench::allocations.load();
    for (auto _ : state) {
        manager->update();
        benchmark::DoNotOptimize(ads.videoAds().isInitialized());
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations()));
    rt.unloadScenes();
}
BENCHMARK(adManagerInitialise);

} // namespace

BENCHMARK_MAIN();
