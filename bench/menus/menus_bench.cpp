// One frame of the home menu (music, coin display, prompt rule, key navigation, UI layout) with its heap
// allocations, and a headless boot from the first splash to the home menu.
#include <benchmark/benchmark.h>

#include "bench/common/alloc_counter.hpp"
#include "engine/app/displays.hpp"
#include "engine/audio/sound_bank.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/screen.hpp"
#include "engine/input/input.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/scenes/scene_table.hpp"
#include "game/shared/scene_ids.hpp"

namespace {

// The runtime as the headless game has it, without the web services (the version check goes on at once).
struct Game {
    engine::Runtime rt;
    std::unique_ptr<engine::Profile> profile = engine::Profile::inMemory();
    engine::Screen screen;
    engine::Input input;
    engine::UiSystem ui{rt};
    engine::HeadlessDisplays displays;
    engine::SoundBank sounds{engine::synth::Detail::LengthOnly};
    Game() {
        rt.provide<engine::Profile>(profile.get());
        rt.provide<engine::Screen>(&screen);
        rt.provide<engine::Displays>(&displays);
        rt.provide<engine::SoundBank>(&sounds);
        input.provideTo(rt);
        rt.addFrameSystem(input);
        rt.addFrameSystem(ui);
        game::registerScenes(rt.sceneList());
    }
    ~Game() { rt.unloadScenes(); }
};

void BM_HomeMenuFrame(benchmark::State& state) {
    Game g;
    g.rt.loadSceneImmediately(game::sceneIndex(game::SceneId::HomeMenu));
    for (int i = 0; i < 30; ++i) g.rt.frame(1.0f / 60.0f);
    const long long before = bench::allocations.load();
    for (auto _ : state) g.rt.frame(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HomeMenuFrame);

// Scene 0 to scene 3: the first splash's 3 s (without web services the second one's check goes on at once),
// then the garage's way on.
void BM_BootToHomeMenu(benchmark::State& state) {
    for (auto _ : state) {
        Game g;
        g.rt.loadSceneImmediately(game::sceneIndex(game::SceneId::Splash1));
        while (g.rt.activeSceneIndex() != game::sceneIndex(game::SceneId::Garage)) g.rt.frame(1.0f / 60.0f);
        g.rt.loadScene(game::sceneIndex(game::SceneId::HomeMenu));
        g.rt.frame(1.0f / 60.0f);
        g.rt.frame(1.0f / 60.0f);
        benchmark::DoNotOptimize(g.rt.activeSceneIndex());
    }
}
BENCHMARK(BM_BootToHomeMenu)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
