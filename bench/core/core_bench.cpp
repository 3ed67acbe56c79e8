// One frame of a scene of 1,000 objects with one updating component each: time and heap allocations.
#include <benchmark/benchmark.h>

#include "bench/common/alloc_counter.hpp"
#include "engine/core/runtime.hpp"

namespace {

class Spinner : public engine::Component {
public:
    void update() override {
        angle += 90.0f * time().deltaTime;
        transform().setLocalPosition({0.0f, angle * 0.001f, 0.0f});
    }
    float angle = 0.0f;
};

void BM_Frame1000Objects(benchmark::State& state) {
    engine::Runtime rt;
    rt.sceneList().add(0, "Bench", [](engine::Scene& s) {
        for (int i = 0; i < 1000; ++i) s.createObject("o" + std::to_string(i)).addComponent<Spinner>();
    });
    rt.loadSceneImmediately(0);
    for (int i = 0; i < 10; ++i) rt.frame(1.0f / 60.0f); // warm up: starts done, buffers grown
    long long before = bench::allocations.load();
    for (auto _ : state) rt.frame(1.0f / 60.0f);
    long long allocs = bench::allocations.load() - before;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Frame1000Objects)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
