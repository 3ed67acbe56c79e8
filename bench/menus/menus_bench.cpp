// One frame of the home menu (music, coin display, prompt rule, key navigation, UI layout) with its heap
// allocations, a headless boot from the first splash to the home menu, and the showroom: opening it (19
// car templates), a frame of it, and a browse to the next car.
#include <benchmark/benchmark.h>

#include "bench/common/alloc_counter.hpp"
#include "engine/app/displays.hpp"
#include "engine/audio/sound_bank.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/screen.hpp"
#include "engine/input/input.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/garage/changeCar.hpp"
#include "game/scenes/scene_table.hpp"
#include "game/shared/profile_keys.hpp"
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

// Frames of the open screen once its starts and first layouts are done, with the heap allocations of each.
void timeFrames(benchmark::State& state, Game& g) {
    for (int i = 0; i < 30; ++i) g.rt.frame(1.0f / 60.0f);
    const long long before = bench::allocations.load();
    for (auto _ : state) g.rt.frame(1.0f / 60.0f);
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}

void BM_HomeMenuFrame(benchmark::State& state) {
    Game g;
    g.rt.loadSceneImmediately(game::sceneIndex(game::SceneId::HomeMenu));
    timeFrames(state, g);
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

// The showroom past the first run.
void openShowroom(Game& g) {
    g.profile->setInt(game::keys::conti, 1);
    g.profile->setInt(game::keys::isgiven, 2);
    g.rt.loadSceneImmediately(game::sceneIndex(game::SceneId::Garage));
    g.rt.frame(1.0f / 60.0f);
}

void BM_ShowroomOpen(benchmark::State& state) {
    Game g;
    for (auto _ : state) {
        openShowroom(g);
        benchmark::DoNotOptimize(g.rt.activeScene());
    }
}
BENCHMARK(BM_ShowroomOpen)->Unit(benchmark::kMillisecond);

void BM_ShowroomFrame(benchmark::State& state) {
    Game g;
    openShowroom(g);
    timeFrames(state, g);
}
BENCHMARK(BM_ShowroomFrame);

// A press of an arrow and the frame that shows the next car (its figures, tag, lock and engine).
void BM_ShowroomBrowse(benchmark::State& state) {
    Game g;
    openShowroom(g);
    auto* showroom = g.rt.activeScene()->findObjectOfType<game::changeCar>();
    bool forward = true;
    const long long before = bench::allocations.load();
    for (auto _ : state) {
        if (showroom->currentCar == showroom->lastIndex()) forward = false;
        if (showroom->currentCar == 0) forward = true;
        forward ? showroom->ChangeCarFor() : showroom->ChangeCarPrev();
        g.rt.frame(1.0f / 60.0f);
    }
    state.counters["allocs_per_browse"] =
        static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ShowroomBrowse);

} // namespace

BENCHMARK_MAIN();
