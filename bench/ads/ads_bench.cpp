// The ad manager's every-frame initialise of the video-ad service, once the service is running: its cost
// and its allocations, against the house ads.
#include <benchmark/benchmark.h>

#include "bench/common/alloc_counter.hpp"
#include "bench/common/house_ads_rig.hpp"
#include "game/ads/AdManager.hpp"
#include "game/shared/setting_keys.hpp"

using namespace engine;

namespace {

void adManagerInitialise(benchmark::State& state) {
    game::AdManager* manager = nullptr;
    bench::HouseAdsRig rig(
        {}, [&manager](Scene& s) { manager = &s.createObject("AdManager").addComponent<game::AdManager>(); },
        [](Settings& s) { s.set(game::settings::videoAdsGameId, "kestrune-house-with-a-long-enough-id"); });
    rig.frame(); // the first initialise
    const long long before = bench::allocations.load();
    for (auto _ : state) {
        manager->update();
        benchmark::DoNotOptimize(rig.ads.videoAds().isInitialized());
    }
    state.counters["allocs/frame"] = benchmark::Counter(
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(adManagerInitialise);

} // namespace

BENCHMARK_MAIN();
