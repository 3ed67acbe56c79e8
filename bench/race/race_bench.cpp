// One car's AI frame step, and one frame of leaderboard work for eight cars: time and heap allocations.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/common/alloc_counter.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/colliders.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/store/profile.hpp"
#include "game/ai/AiController.hpp"
#include "game/ai/Circuit.hpp"
#include "game/race/leaderBoard.hpp"
#include "game/race/raceMonitor.hpp"
#include "game/scenes/car_catalog.hpp"
#include "game/scenes/car_template.hpp"

namespace {

// A real car from the catalog on a flat ground, racing towards a ring of waypoints; the step measured is
// the driver's own frame step (tracker, steering, Drive.Go, engine sound), not the physics.
void BM_AiFrameStep(benchmark::State& state) {
    engine::Runtime rt;
    auto profile = engine::Profile::inMemory();
    profile->setInt("Multiplayer", 11);
    rt.provide<engine::Profile>(profile.get());
    rt.time().fixedDeltaTime = engine::kPhysicsStep;
    game::CarCatalog catalog = game::loadCarCatalog(game::defaultCarCatalogPath());
    if (!catalog.ok) {
        state.SkipWithError(catalog.error.c_str());
        return;
    }
    game::AiController* ai = nullptr;
    rt.sceneList().add(0, "Bench", [&](engine::Scene& s) {
        engine::Object& ground = s.createObject("ground");
        ground.transform.setLocalPosition(glm::vec3(0, -1, 0));
        ground.addComponent<engine::BoxCollider>().size = glm::vec3(1000, 2, 1000);
        engine::Object& loop = s.createObject("circuit");
        loop.tag = "circuit";
        auto& circuit = loop.addComponent<game::Circuit>();
        for (int i = 0; i < 64; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / 64.0f;
            engine::Object& wp = s.createObject("wp" + std::to_string(i), &loop);
            wp.transform.setLocalPosition(glm::vec3(80.0f * std::sin(a), 0.0f, 80.0f * (1.0f - std::cos(a))));
            circuit.waypoints.push_back(&wp);
        }
        game::buildCarTemplate(s, catalog.cars[0], [&](const game::CarParts& p) { ai = p.ai; });
        ai->setEnabled(true);
    });
    rt.loadSceneImmediately(0);
    game::raceMonitor::racing = true;
    for (int i = 0; i < 120; ++i) rt.frame(engine::kPhysicsStep); // settled on its wheels, driving
    const long long before = bench::allocations.load();
    for (auto _ : state) ai->update();
    const long long allocs = bench::allocations.load() - before;
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
    game::raceMonitor::racing = false;
}
BENCHMARK(BM_AiFrameStep)->Unit(benchmark::kNanosecond);

// What the eight name tags and the results rows do in one frame: a report and a place text per car, and
// one ranked list of names. Only getPlaces' own list may allocate.
void BM_LeaderboardFrame8Cars(benchmark::State& state) {
    game::leaderBoard::reset();
    const char* names[8] = {"Ana", "Bo", "Cy", "Dee", "Eve", "Finn", "Gus", "Hal"};
    int regos[8];
    for (int i = 0; i < 8; ++i) regos[i] = game::leaderBoard::RegisterCar(names[i]);
    int frame = 0;
    std::size_t sink = 0;
    long long placesAllocs = 0;
    const long long before = bench::allocations.load();
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < 8; ++i)
            game::leaderBoard::setPosition(regos[i], 1 + (frame + i) / 97 % 3, (frame * (i + 3)) % 16,
                                           static_cast<float>(frame) * 0.02f + static_cast<float>(i));
        for (int i = 0; i < 8; ++i) sink += game::leaderBoard::getPosition(regos[i]).size();
        const long long beforePlaces = bench::allocations.load();
        std::vector<std::string> places = game::leaderBoard::getPlaces();
        placesAllocs += bench::allocations.load() - beforePlaces;
        benchmark::DoNotOptimize(places.data());
    }
    benchmark::DoNotOptimize(sink);
    const long long allocs = bench::allocations.load() - before;
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / n;
    state.counters["allocs_outside_getPlaces"] = static_cast<double>(allocs - placesAllocs) / n;
    game::leaderBoard::reset();
}
BENCHMARK(BM_LeaderboardFrame8Cars)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
